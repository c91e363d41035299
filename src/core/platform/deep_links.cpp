/*
 * Passes links between processes of the same user over a local socket and holds them until
 * something subscribes. forwardToRunning() is the sending side: it writes one line and waits for
 * "ok". listen() and onConnection() are the receiving side; each accepted line goes to deliver(),
 * which runs the handler or stores the link in m_pending for subscribe() to drain. Both sides
 * check the peer's user id before a link is exchanged. Expected payment returns are a separate
 * list, from which takePaymentReturn() removes an entry when a link matches it.
 */
#include "core/platform/deep_links.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivorel {

namespace {

// A folder only this user may enter: nobody else can put a socket in it.
bool isPrivateFolder(const QString &path)
{
    // lstat does not follow symbolic links, so a link to a folder fails the test. Mode 0700
    // passes, while 0750 fails on the group bits.
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

QString socketPath(const QString &serverName)
{
    // QLocalServer on Unix puts a name without a leading slash in the temporary folder, so this is
    // the file Qt itself will use.
    return serverName.startsWith(QLatin1Char('/')) ? serverName : QDir::tempPath() + QLatin1Char('/') + serverName;
}

// What is at the socket's path: nothing, ours, or something of another user.
enum class Holder { Nobody, Us, Other };
Holder holderOf(const QString &serverName)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(socketPath(serverName)).constData(), &st) != 0)
        return Holder::Nobody;
    // A plain file or symbolic link counts as Other even when this user owns it, so listen()
    // leaves it alone.
    return S_ISSOCK(st.st_mode) && st.st_uid == ::getuid() ? Holder::Us : Holder::Other;
}

// The peer's user, as the kernel saw it connect.
bool peerIsUs(const QLocalSocket &socket)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    // A failed lookup counts as a stranger.
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0
           && cred.uid == ::getuid();
}

// Control characters never travel inside a link.
QString cleanLink(QString link)
{
    link = link.trimmed();
    // Newlines go too, which matters because a newline ends the message in forwardToRunning().
    link.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return link;
}

} // namespace

DeepLinks &DeepLinks::instance()
{
    // The object is not deleted, so no destructor of it runs during static destruction, when the
    // application object may be gone.
    static DeepLinks *links = new DeepLinks;
    return *links;
}

QString DeepLinks::defaultServerName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime + QStringLiteral("/kivorel-links");
    // Without one, a folder of our own; one that someone else made or opened is not used.
    const QString own = QDir::tempPath() + QStringLiteral("/kivorel-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // The result of mkdir is not needed: the folder may exist from an earlier run, and this check
    // judges a new and an old one alike.
    if (isPrivateFolder(own))
        return own + QStringLiteral("/links");
    // listen() and forwardToRunning() both refuse an empty name.
    return {};
}

QString DeepLinks::linkFromArguments(const QStringList &arguments)
{
    const QString prefix = scheme() + QLatin1Char(':');
    // Argument 0 is the program itself. An overlong link is skipped and the search goes on; the
    // limit counts UTF-8 bytes, as on the socket.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(prefix, Qt::CaseInsensitive) && arguments[i].toUtf8().size() <= kMaxLinkBytes)
            return cleanLink(arguments[i]);
    }
    return {};
}

bool DeepLinks::forwardToRunning(const QString &link, const QString &serverName, int timeoutMs)
{
    const QByteArray bytes = cleanLink(link).toUtf8();
    if (serverName.isEmpty() || bytes.size() > kMaxLinkBytes || holderOf(serverName) != Holder::Us)
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    // This call blocks, and each of the three waits gets the full timeout, so it can last about
    // three times timeoutMs.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!peerIsUs(socket))
        return false; // a link may carry a payment: only our own copy gets it
    socket.write(bytes + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once the link is queued.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.readLine().trimmed() == "ok";
}

bool DeepLinks::listen(const QString &serverName)
{
    // Closing our own server first keeps the probe below from reaching this same object and taking
    // it for another copy.
    stopListening();
    if (serverName.isEmpty())
        return false;
    // Another user's socket is neither talked to nor removed.
    const Holder holder = holderOf(serverName);
    if (holder == Holder::Other)
        return false;
    if (holder == Holder::Us) {
        // A live copy answers; a stale socket file from a crash does not.
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(300)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    // A leftover socket file would make listen() fail. It may go only after the probe, since
    // removing a live copy's file would cut that copy off from new links.
    QLocalServer::removeServer(serverName);
    m_server = new QLocalServer(this);
    // The option takes effect only when set before listen().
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
        // Connected before the peer check, so that a refused socket is freed as well.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsUs(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A link may arrive in pieces; until its newline is there, wait for the next
            // readyRead.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLinkBytes)
                    socket->abort(); // never buffer without bound
                return;
            }
            // The longest valid line is kMaxLinkBytes plus its newline. Reading one byte more lets
            // the test below tell a line that fits from one that is too long.
            const QByteArray line = socket->readLine(kMaxLinkBytes + 2);
            if (!line.endsWith('\n') || line.size() > kMaxLinkBytes + 1) {
                socket->abort(); // refused whole: a cut link could still look like one
                return;
            }
            const QString link = QString::fromUtf8(line);
            // The answer leaves before deliver() runs, so a slow handler cannot use up the
            // sender's timeout; "ok" means received, not handled.
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            deliver(link);
        });
    }
}

void DeepLinks::deliver(const QString &link)
{
    // The line from the socket still ends in its newline, which is removed here.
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
    // The list is emptied before the loop and the handler is already set, so a link delivered
    // meanwhile goes straight to the handler and does not disturb the iteration.
    const QStringList pending = std::exchange(m_pending, {});
    for (const QString &link : pending) {
        // The handler may unsubscribe during the loop, which empties m_handler; calling it then
        // would throw.
        if (!m_owner)
            break;
        m_handler(link);
    }
}

void DeepLinks::unsubscribe(QObject *owner)
{
    // A former owner that unsubscribes late must not remove the handler of the one that replaced
    // it.
    if (m_owner == owner) {
        m_owner = nullptr;
        m_handler = nullptr;
    }
}

void DeepLinks::expectPaymentReturn(const PaymentReturn &expected)
{
    // Equal expectations are stored once, so registering the same one twice still allows a single
    // return.
    if (!m_paymentReturns.contains(expected))
        m_paymentReturns.append(expected);
}

std::optional<DeepLinks::PaymentReturn> DeepLinks::takePaymentReturn(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != scheme() || url.host() != QLatin1String("payment")
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return std::nullopt;
    const QUrlQuery query(url);
    const PaymentReturn answered{query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded),
                                 query.queryItemValue(QStringLiteral("plan"), QUrl::FullyDecoded),
                                 query.queryItemValue(QStringLiteral("userID"), QUrl::FullyDecoded)};
    // All three values must match one expectation; a link that matches none leaves the list
    // unchanged.
    const qsizetype at = m_paymentReturns.indexOf(answered);
    if (at < 0)
        return std::nullopt;
    // Taken off the list, so opening the same link again gives nothing unless it is expected anew.
    m_paymentReturns.remove(at);
    return answered;
}

bool DeepLinks::reportsSuccessfulPayment(const QString &link)
{
    static const char *const kFailure[] = {"unsuccesful", "unsuccessful", "fail", "cancel", "error", "declin"};
    // Failure words come first because "unsuccesful" contains "succesful"; "declin" covers both
    // "declined" and "declining".
    for (const char *word : kFailure) {
        if (link.contains(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    }
    // Only this spelling in lower case counts: "successful" does not contain it and gives false.
    return link.contains(QLatin1String("succesful"), Qt::CaseSensitive);
}

} // namespace kivorel
