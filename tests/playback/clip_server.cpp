/*
 * Makes the media clips with a shell script, once per process, and serves a folder over loopback
 * HTTP from a thread of its own. The constructor binds a port, starts the thread and waits for it
 * to listen; the destructor stops the server, wakes it and joins the thread. If mounting or
 * binding fails, no thread is started and running() stays false. cutUrl() builds the addresses
 * that the /cut/ route takes apart to break off a file midway.
 */
#include "clip_server.h"

#include <QDebug>
#include <QProcess>

#include <httplib.h>

#include <fstream>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kivorel::test {

QString ensureClips()
{
    // The static is set on the first call. A failure is kept as well: the empty string is returned
    // from then on and the script is not run again.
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
    // /cut/N/FILE: FILE as a whole is announced, but every connection drops at byte N.
    d->server.Get(R"(/cut/(\d+)/([\w.]+))", [root = folder.toStdString()](const httplib::Request &req,
                                                                          httplib::Response &res) {
        const size_t keep = std::stoul(req.matches[1].str());
        std::ifstream in(root + "/" + req.matches[2].str(), std::ios::binary);
        if (!in) {
            res.status = 404;
            return;
        }
        // The provider runs after this handler has returned, so it shares ownership of the bytes.
        auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>());
        res.set_content_provider(bytes->size(), "video/mp4",
                                 [bytes, keep](size_t offset, size_t length, httplib::DataSink &sink) {
                                     // With 1000 bytes and a cut at 300, the full 1000 are
                                     // announced, at most 300 are written, and the call at offset
                                     // 300 ends the connection. A range that starts past the cut
                                     // gets nothing.
                                     if (offset >= keep)
                                         return false; // closes the connection
                                     return sink.write(bytes->data() + offset, std::min(length, keep - offset));
                                 });
    });
    // Binding comes before the thread starts, so the port is known to url() once the constructor
    // returns.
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
    // The stop has to come before the waking connection, or the thread would serve it and wait
    // again.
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
    // The thread is not joinable when the constructor gave up early. Destroying one that still is
    // would terminate the program.
    if (d->thread.joinable())
        d->thread.join();
}

bool ClipServer::running() const { return d->port > 0 && d->server.is_running(); }

QUrl ClipServer::cutUrl(const QString &file, qint64 keepBytes) const
{
    return url(QStringLiteral("cut/%1/%2").arg(keepBytes).arg(file));
}

QUrl ClipServer::url(const QString &file) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(d->port).arg(file));
}

} // namespace kivorel::test
