#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace kivorel::test {

// A loopback HTTP server on the test's own event loop that answers every request
// with a scripted reply, as a hostile service would: deep documents, bodies
// without end, redirects elsewhere. It counts what it sent and what it was asked.
class HostileServer {
public:
    // Gets the connection and the request's head (request line and headers).
    using Script = std::function<void(HostileServer &, QTcpSocket *, const QByteArray &head)>;

    explicit HostileServer(Script script, const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0)
        : m_script(std::move(script))
    {
        m_listening = m_server.listen(address, port);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }

    bool listening() const { return m_listening; }
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const
    {
        return QStringLiteral("http://%1:%2/").arg(m_server.serverAddress().toString()).arg(port());
    }

    const QList<QByteArray> &requests() const { return m_requests; }
    qint64 bytesSent() const { return m_sent; }
    // Set once a client hung up while a body was still being sent.
    bool clientHungUp() const { return m_hungUp; }

    // A whole answer, then the connection closes.
    void answer(QTcpSocket *socket, int status, const QByteArray &body, const QByteArray &extraHeaders = {},
                const QByteArray &contentType = "application/json")
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n";
        out += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += extraHeaders + "Connection: close\r\n\r\n" + body;
        write(socket, out);
        socket->disconnectFromHost();
    }

    // An answer whose body goes on until `limit` bytes or the client hangs up (a
    // negative limit: the head alone, and the connection held open); the head may
    // declare any length (or none).
    void stream(QTcpSocket *socket, const QByteArray &extraHeaders, qint64 limit, int status = 200)
    {
        auto left = std::make_shared<qint64>(limit);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, left] {
            if (*left != 0)
                m_hungUp = true;
        });
        write(socket, "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nContent-Type: application/json\r\n"
                          + extraHeaders + "Connection: close\r\n\r\n");
        if (limit < 0)
            return;
        const QByteArray chunk(64 * 1024, ' ');
        QPointer<QTcpSocket> guard(socket);
        auto more = [this, guard, left, chunk] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            if (*left <= 0) {
                *left = 0;
                guard->disconnectFromHost();
                return;
            }
            if (guard->bytesToWrite() > 4 * chunk.size())
                return; // wait for the client to take some
            write(guard, chunk);
            *left -= chunk.size();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

private:
    void accept(QTcpSocket *socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto head = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            if (head->endsWith("\r\n\r\n"))
                return; // answered already; a request body is ignored
            head->append(socket->readAll());
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            head->truncate(end + 4);
            m_requests << *head;
            m_script(*this, socket, *head);
        });
    }

    void write(QTcpSocket *socket, const QByteArray &bytes) { m_sent += socket->write(bytes); }

    Script m_script;
    QTcpServer m_server;
    bool m_listening = false;
    QList<QByteArray> m_requests;
    qint64 m_sent = 0;
    bool m_hungUp = false;
};

} // namespace kivorel::test
