#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// Test material made at run time: certificates, archives, scrambled addresses and
// a loopback HTTP(S) server. Nothing of it is committed.
namespace kivorel::test {

struct CertSet {
    QString caPem;
    QString serverPem;
    QString serverKey;
};

// Runs tools/certs/make_test_certs.sh into dir; fails the test on error.
CertSet makeCerts(const QString &dir);

struct ZipEntry {
    std::string name;
    QByteArray content;
};

enum class ZipCrypt { None, Aes256, Classic };

// None and Aes256 are written by libzip, Classic by the zip tool (libzip 1.7
// cannot write it). Classic keeps only the base name of each entry.
QByteArray makeZip(const std::vector<ZipEntry> &entries, ZipCrypt crypt, const std::string &password);

// A valid archive without entries (libzip refuses to write one).
QByteArray emptyZip();

// The inverse of SplashServices::decodeZip.
QString scramble(const QString &address);

// QCoro::waitFor of QCoro 0.8 never returns when the task throws; this one rethrows.
template <typename T>
T await(QCoro::Task<T> task)
{
    struct Settled {
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto settle = [](QCoro::Task<T> t) -> QCoro::Task<std::shared_ptr<Settled>> {
        auto s = std::make_shared<Settled>();
        try {
            s->value.emplace(co_await std::move(t));
        } catch (...) {
            s->error = std::current_exception();
        }
        co_return s;
    };
    const auto s = QCoro::waitFor(settle(std::move(task)));
    if (s->error)
        std::rethrow_exception(s->error);
    return std::move(*s->value);
}

// An HTTP server on 127.0.0.1 in a thread of its own; HTTPS when given a certificate.
class LoopbackServer {
public:
    LoopbackServer();
    LoopbackServer(const QString &certPem, const QString &keyPem);
    ~LoopbackServer();

    httplib::Server &routes() { return *m_server; }
    // Binds to a free port and serves until destroyed. Returns the port.
    int start();
    int port() const { return m_port; }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace kivorel::test
