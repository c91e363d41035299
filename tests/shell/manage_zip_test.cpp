/*
 * Exercises SplashServices::manageZip end to end against local servers, then checks the address
 * rule on its own. In most cases a loopback HTTP server hands out a zip built in memory, and run()
 * gives its address to a fresh service and records two things: the address manageZip returns and
 * the addresses its writer callback receives. The two can differ, because the substitutions from
 * settings() show up only in the written one. Failures surface as an empty optional, whatever the
 * cause. The timeout test bypasses these helpers, since it needs a server that stays silent and a
 * clock it can move by hand.
 */
#include "bootstrap_fixtures.h"
#include "core/util/scheduler.h"
#include "shell/bootstrap/splash_services.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <gtest/gtest.h>
#include <httplib.h>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using kivorel::InstallationSettings;
using kivorel::SplashServices;
using kivorel::test::LoopbackServer;
using kivorel::test::makeZip;
using kivorel::test::ZipCrypt;
using kivorel::test::ZipEntry;

namespace {

// Shared by settings() and the makeZip calls, so an archive opens unless a case deliberately
// encrypts with another password.
const std::string kPassword = "K1234Z";

InstallationSettings settings()
{
    InstallationSettings s;
    s.configHost = QStringLiteral("127.0.0.1");
    s.archivePassword = QString::fromStdString(kPassword);
    s.placeholderWord = QStringLiteral("PLACEHOLDER");
    s.placeholderReplacement = QStringLiteral("api");
    s.digit = QLatin1Char('7');
    s.digitReplacement = QLatin1Char('4');
    return s;
}

QByteArray info(const char *json) { return QByteArray(json); }

// Serves one archive body with one status at /info2.zip.
struct ArchiveHost {
    LoopbackServer server;
    ArchiveHost(QByteArray body, int status = 200, std::string contentEncoding = {})
    {
        // The route is registered before start(), and the handler captures copies because it runs
        // later, after the constructor's parameters are gone.
        server.routes().Get("/info2.zip",
                            [body, status, contentEncoding](const httplib::Request &, httplib::Response &res) {
                                res.status = status;
                                if (!contentEncoding.empty())
                                    res.set_header("Content-Encoding", contentEncoding);
                                // toStdString() keeps the byte array's full length, so zero bytes
                                // inside the zip survive.
                                res.set_content(body.toStdString(), "application/zip");
                            });
        server.start();
    }
    // Valid only after start(), which the constructor has already called, because the port is
    // taken from the running server.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/info2.zip").arg(server.port()); }
};

// What one manageZip call produced: the returned address before substitution, and each value
// handed to the default writer, in order. A list rather than a single string lets a test notice a
// missing or repeated write.
struct Outcome {
    std::optional<QString> result;
    QStringList stored;
};

// Runs one download to completion with a new service, so no state passes between cases. With a
// custom writer, stored stays empty and says nothing about whether a write was attempted.
Outcome run(const QString &url, SplashServices::AppUrlWriter writer = {})
{
    Outcome o;
    // The lambda refers to the local o, which is fine because the service that calls it does not
    // outlive this function.
    if (!writer)
        writer = [&o](const QString &v) { o.stored << v; };
    SplashServices services(settings(), writer);
    o.result = kivorel::test::await(services.manageZip(url));
    return o;
}

} // namespace

TEST(ManageZip, ArchiveTable)
{
    const QByteArray good = info(R"({"supportAddress":"https://PLACEHOLDER.example.test/v7/"})");
    const QString goodValue = QStringLiteral("https://PLACEHOLDER.example.test/v7/");
    const QString goodStored = QStringLiteral("https://api.example.test/v4/");
    // A random name per run, so a file left in the temporary folder by something else cannot make
    // the existence checks at the end fail.
    const QString escapeName = QStringLiteral("kivorel-escape-") + QUuid::createUuid().toString(QUuid::Id128);

    // A stored entry whose content is changed after writing: still valid JSON, only the CRC shows it.
    QByteArray corrupted = makeZip({{"info.json", info(R"({"supportAddress":"https://a.example.test/"})")}},
                                   ZipCrypt::None, kPassword);
    // Both strings are nine bytes long, so the sizes and offsets recorded in the zip still hold.
    // The entry is unencrypted, which is why the text can be found in the raw bytes.
    corrupted.replace("a.example", "b.example");

    // An empty result means the case must fail, and its stored value is then ignored. In the
    // oversized entry the padding is spaces before the closing brace, so the JSON stays valid and
    // size is the only ground for refusal.
    const struct {
        const char *name;
        QByteArray archive;
        std::optional<QString> result;
        QString stored;
    } cases[] = {
        {"AES, right password", makeZip({{"info.json", good}}, ZipCrypt::Aes256, kPassword), goodValue, goodStored},
        {"classic, right password", makeZip({{"info.json", good}}, ZipCrypt::Classic, kPassword), goodValue,
         goodStored},
        {"AES, wrong password", makeZip({{"info.json", good}}, ZipCrypt::Aes256, "Z4321K"), std::nullopt, {}},
        {"classic, wrong password", makeZip({{"info.json", good}}, ZipCrypt::Classic, "Z4321K"), std::nullopt, {}},
        {"empty archive", kivorel::test::emptyZip(), std::nullopt, {}},
        {"not an archive", QByteArray("PK but not really"), std::nullopt, {}},
        {"CRC mismatch", corrupted, std::nullopt, {}},
        {"two entries: the first counts",
         makeZip({{"first.json", info(R"({"supportAddress":"https://first.test/"})")},
                  {"second.json", info(R"({"supportAddress":"https://second.test/"})")}},
                 ZipCrypt::Aes256, kPassword),
         QStringLiteral("https://first.test/"), QStringLiteral("https://first.test/")},
        {"supportAddress missing",
         makeZip({{"info.json", info(R"({"other":"https://x.test/"})")}}, ZipCrypt::Aes256, kPassword),
         std::nullopt,
         {}},
        {"supportAddress a number",
         makeZip({{"info.json", info(R"({"supportAddress":7})")}}, ZipCrypt::Classic, kPassword),
         std::nullopt,
         {}},
        {"entry not JSON",
         makeZip({{"info.json", info("https://x.test/")}}, ZipCrypt::Aes256, kPassword),
         std::nullopt,
         {}},
        {"entry JSON but not an object",
         makeZip({{"info.json", info(R"(["https://x.test/"])")}}, ZipCrypt::Aes256, kPassword),
         std::nullopt,
         {}},
        {"entry named ../x is read in memory",
         makeZip({{("../" + escapeName).toStdString(), good}}, ZipCrypt::Aes256, kPassword), goodValue, goodStored},
        {"plain http elsewhere is refused",
         makeZip({{"info.json", info(R"({"supportAddress":"http://api.example.test/"})")}}, ZipCrypt::Aes256,
                 kPassword),
         std::nullopt,
         {}},
        {"plain http on loopback is accepted",
         makeZip({{"info.json", info(R"({"supportAddress":"http://localhost:8080/"})")}}, ZipCrypt::Aes256, kPassword),
         QStringLiteral("http://localhost:8080/"), QStringLiteral("http://localhost:8080/")},
        {"entry larger than its cap",
         makeZip({{"info.json", info(R"({"supportAddress":"https://a.test/")")
                                    + QByteArray(SplashServices::kMaxEntryBytes, ' ') + "}"}},
                 ZipCrypt::Aes256, kPassword),
         std::nullopt,
         {}},
        {"substitution cannot turn the scheme insecure",
         makeZip({{"info.json", info(R"({"supportAddress":"PLACEHOLDER://x.test/"})")}}, ZipCrypt::Aes256, kPassword),
         std::nullopt,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveHost host(c.archive);
        const auto o = run(host.url());
        // The returned address keeps its placeholder: goodValue here, goodStored in the next
        // check.
        EXPECT_EQ(o.result, c.result);
        // Success requires exactly one write and failure requires none, so a rejected archive must
        // not leave an address behind.
        EXPECT_EQ(o.stored, c.result ? QStringList{c.stored} : QStringList{});
    }
    // Nothing was written beside or above the temporary folder under the entry's name.
    EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(escapeName)));
    EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(QStringLiteral("out/../") + escapeName)));
}

TEST(ManageZip, DownloadMustBeWholeAndSuccessful)
{
    const QByteArray archive = makeZip({{"info.json", info(R"({"supportAddress":"https://a.test/"})")}},
                                       ZipCrypt::Aes256, kPassword);
    // Transfer compression is refused, so a small answer cannot inflate past the cap.
    const QByteArray deflated = qCompress(archive).mid(4); // zlib stream without Qt's length prefix
    // The first three bodies begin with a usable archive, so the refusal must come from the status
    // or the size. A 201 is refused too, although it is a success code. Appending kMaxArchiveBytes
    // bytes exceeds the cap by the length of the archive itself.
    const struct {
        const char *name;
        QByteArray body;
        int status;
        std::string contentEncoding;
    } cases[] = {
        {"status 404 with a valid archive", archive, 404, {}},
        {"status 201 with a valid archive", archive, 201, {}},
        {"larger than the cap", archive + QByteArray(SplashServices::kMaxArchiveBytes, 'x'), 200, {}},
        {"compressed transfer is not inflated", deflated, 200, "deflate"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveHost host(c.body, c.status, c.contentEncoding);
        const auto o = run(host.url());
        EXPECT_EQ(o.result, std::nullopt);
        EXPECT_TRUE(o.stored.isEmpty());
    }
    // An empty address (a configuration without "description") and a closed port.
    EXPECT_EQ(run(QString()).result, std::nullopt);
    int closedPort = 0;
    {
        // Starting a server and letting it go out of scope yields a port that was just free, so
        // the connection below should find no listener. The port has to be read before the scope
        // ends.
        ArchiveHost gone(archive);
        closedPort = gone.server.port();
    }
    EXPECT_EQ(run(QStringLiteral("http://127.0.0.1:%1/info2.zip").arg(closedPort)).result, std::nullopt);
}

TEST(ManageZip, FailingWriteGivesNothing)
{
    ArchiveHost host(
        makeZip({{"info.json", info(R"({"supportAddress":"https://a.test/"})")}}, ZipCrypt::Aes256, kPassword));
    // The archive is valid, so only the throwing writer can cause the empty result. The exception
    // must not escape manageZip, and the address must not be reported when it could not be saved.
    const auto o = run(host.url(), [](const QString &) { throw std::runtime_error("disk full"); });
    EXPECT_EQ(o.result, std::nullopt);
}

TEST(ManageZip, DownloadTimesOut)
{
    // Accepts the connection and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Keeps the accepted sockets open and unanswered. They are children of the server, which
    // deletes them.
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });

    // Declared before the service that is given it, so it is destroyed after it. Time moves only
    // through advance(), which keeps the test from waiting out the real timeout.
    kivorel::FakeScheduler clock;
    bool written = false;
    SplashServices services(
        settings(), [&](const QString &) { written = true; }, clock);
    auto task = services.manageZip(QStringLiteral("http://127.0.0.1:%1/info2.zip").arg(silent.serverPort()));
    // Waits until the connection has arrived, so the clock moves while a request is really
    // pending.
    ASSERT_TRUE(kivorel::test::waitUntil([&] { return !held.isEmpty(); }));
    // Checks both sides of the limit: one second short of it the task must still be running, and
    // the next advance lands exactly on it. The short real-time spin lets the event loop deliver
    // an early completion, if there were one.
    clock.advance(SplashServices::kDownloadTimeout - 1s);
    kivorel::test::spin(50ms);
    EXPECT_FALSE(task.isReady());
    clock.advance(1s);
    EXPECT_EQ(kivorel::test::await(std::move(task)), std::nullopt);
    EXPECT_FALSE(written);
}

TEST(ManageZip, BaseAddressMustBeHttpsOrOnThisMachine)
{
    const struct {
        const char *address;
        bool accepted;
    } cases[] = {
        {"https://api.example.test/", true},
        {"HTTPS://api.example.test/v1/", true},
        {"http://localhost:8080/", true},
        {"http://LOCALHOST/", true},
        {"http://127.0.0.1/", true},
        {"http://127.0.0.2:9000/", true},
        {"http://[::1]:8080/", true},
        {"http://api.example.test/", false},
        {"http://localhost.example.test/", false},
        {"http://127.0.0.1.example.test/", false},
        {"ftp://127.0.0.1/", false},
        {"https:///nohost", false},
        {"api.example.test", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(SplashServices::isAcceptableBaseAddress(QString::fromUtf8(c.address)), c.accepted);
    }
}
