#include "clip_server.h"

#include <QDebug>
#include <QProcess>

#include <httplib.h>

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kivorel::test {

QString ensureClips()
{
    static QString folder = [] {
        const QString out = QStringLiteral(KIVOREL_BINARY_DIR "/media");
        QProcess make;
        make.start(QStringLiteral("bash"), {QStringLiteral(KIVOREL_CLIP_SCRIPT), out});
        if (!make.waitForFinished(120000) || make.exitCode() != 0) {
            qWarning().noquote() << "making the clips failed:" << make.readAllStandardError();
            return QString();
        }
        return out;
    }();
    return folder;
}

struct ClipServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;
};

ClipServer::ClipServer(const QString &folder) : d(std::make_unique<Impl>())
{
    if (!d->server.set_mount_point("/", folder.toStdString()))
        return;
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        return;
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Stopping a server that has not begun listening would leave it listening.
    for (int i = 0; i < 1000 && !d->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

ClipServer::~ClipServer()
{
    d->server.stop();
    // stop() does not always wake a thread blocked in accept(); a connection does.
    if (d->port > 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(d->port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::close(fd);
    }
    if (d->thread.joinable())
        d->thread.join();
}

bool ClipServer::running() const
{
    return d->port > 0 && d->server.is_running();
}

QUrl ClipServer::url(const QString &file) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(d->port).arg(file));
}

} // namespace kivorel::test
