#include "platform/deep_links.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

#include <unistd.h>

namespace kivorel {

namespace {

// Control characters never travel inside a link.
QString cleanLink(QString link)
{
    link = link.trimmed();
    link.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return link;
}

} // namespace

DeepLinks &DeepLinks::instance()
{
    static DeepLinks *links = new DeepLinks;
    return *links;
}

QString DeepLinks::defaultServerName()
{
    return QStringLiteral("kivorel-links-%1").arg(::getuid());
}

QString DeepLinks::linkFromArguments(const QStringList &arguments)
{
    const QString prefix = scheme() + QLatin1Char(':');
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(prefix, Qt::CaseInsensitive) && arguments[i].toUtf8().size() <= kMaxLinkBytes)
            return cleanLink(arguments[i]);
    }
    return {};
}

bool DeepLinks::forwardToRunning(const QString &link, const QString &serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(cleanLink(link).toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once the link is queued.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.readLine().trimmed() == "ok";
}

bool DeepLinks::listen(const QString &serverName)
{
    stopListening();
    {
        // A live copy answers; a stale socket file from a crash does not.
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(300)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    QLocalServer::removeServer(serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &DeepLinks::onConnection);
    return true;
}

void DeepLinks::stopListening()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

void DeepLinks::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLinkBytes)
                    socket->abort(); // never buffer without bound
                return;
            }
            const QString link = QString::fromUtf8(socket->readLine(kMaxLinkBytes + 1));
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            deliver(link);
        });
    }
}

void DeepLinks::deliver(const QString &link)
{
    const QString clean = cleanLink(link);
    if (m_owner && m_handler) {
        m_handler(clean);
        return;
    }
    m_pending << clean;
}

void DeepLinks::subscribe(QObject *owner, std::function<void(const QString &)> handler)
{
    m_owner = owner;
    m_handler = std::move(handler);
    const QStringList pending = std::exchange(m_pending, {});
    for (const QString &link : pending) {
        if (!m_owner)
            break;
        m_handler(link);
    }
}

void DeepLinks::unsubscribe(QObject *owner)
{
    if (m_owner == owner) {
        m_owner = nullptr;
        m_handler = nullptr;
    }
}

bool DeepLinks::reportsSuccessfulPayment(const QString &link)
{
    static const char *const kFailure[] = {"unsuccesful", "unsuccessful", "fail", "cancel", "error", "declin"};
    for (const char *word : kFailure) {
        if (link.contains(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    }
    return link.contains(QLatin1String("succesful"), Qt::CaseSensitive);
}

} // namespace kivorel
