/*
 * Runs the configuration request of ApiRouteHelper against real HTTPS servers on the loopback
 * address. The fixture makes two certificate authorities once for the suite; a test starts an
 * endpoint with a certificate from one of them, builds settings that may trust the first, and
 * compares the record or error message that comes back. The time-out test uses a silent TCP server
 * and a fake clock instead, so it need not wait a real minute.
 */
#include "bootstrap_fixtures.h"
#include "shell/bootstrap/api_route_helper.h"
#include "shell/bootstrap/bootstrap_error.h"
#include "test_support.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using kivorel::ApiRouteHelper;
using kivorel::BootstrapError;
using kivorel::ConfigTypeError;
using kivorel::InstallationSettings;
using kivorel::KivorelConfigModel;
using kivorel::test::CertSet;
using kivorel::test::LoopbackServer;

namespace {

struct Answer {
    int status;
    std::string body;
    std::string contentType;
};

class ConfigRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The certificate files live in this directory, so it has to exist until the last server
        // of the suite has started.
        s_dir = new QTemporaryDir;
        s_trusted = kivorel::test::makeCerts(s_dir->filePath(QStringLiteral("trusted")));
        s_rogue = kivorel::test::makeCerts(s_dir->filePath(QStringLiteral("rogue")));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // With trustTestCa false the settings carry no extra authority, so the test servers'
    // certificates should be refused.
    static InstallationSettings settingsFor(int port, bool trustTestCa = true)
    {
        InstallationSettings s;
        s.configHost = QStringLiteral("127.0.0.1:%1").arg(port);
        s.archivePassword = QStringLiteral("K1234Z");
        if (trustTestCa)
            s.extraCaCertificates = QSslCertificate::fromPath(s_trusted.caPem);
        return s;
    }

    // An HTTPS configuration endpoint answering once with `answer`.
    static std::unique_ptr<LoopbackServer> endpoint(const CertSet &certs, Answer answer)
    {
        auto server = std::make_unique<LoopbackServer>(certs.serverPem, certs.serverKey);
        // The answer is captured by value, because the handler runs after this function has
        // returned.
        server->routes().Post("/api.php/", [answer](const httplib::Request &, httplib::Response &res) {
            res.status = answer.status;
            res.set_content(answer.body, answer.contentType.c_str());
            // The redirect points back to the same address, so a client that followed it would
            // never reach another answer.
            if (answer.status == 302)
                res.set_header("Location", "/api.php/");
        });
        server->start();
        return server;
    }

    // The record, or the error's message.
    static std::variant<KivorelConfigModel, QString> fetch(const InstallationSettings &s)
    {
        // Turns a BootstrapError into its text, so that a table can compare success and failure
        // through one return value.
        try {
            return kivorel::test::await(ApiRouteHelper(s).getConfig());
        } catch (const BootstrapError &e) {
            return e.message();
        }
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline CertSet s_trusted;
    static inline CertSet s_rogue;
};

} // namespace

TEST_F(ConfigRequest, AddressIsHttpsHostAndPath)
{
    InstallationSettings s;
    s.configHost = QStringLiteral("config.example.test");
    EXPECT_EQ(ApiRouteHelper(s).getBaseUrl(), QStringLiteral("https://config.example.test/api.php/"));
}

TEST_F(ConfigRequest, AnswerTable)
{
    // Read as UTF-8 these eight bytes give four characters, read as Latin-1 they give eight, so
    // the two charset rows below cannot pass with the same decoding.
    const std::string persian = "\xd8\xa2\xd8\xaf\xd8\xb1\xd8\xb3"; // UTF-8 of four Persian letters
    // Each row sets either a description or an error. The deeply nested row is 600000 bytes long,
    // which is below the size cap of 1048576, so it is refused for its depth and not for its
    // length.
    const struct {
        const char *name;
        Answer answer;
        std::optional<QString> description; // success with this description
        QString error; // or failure with this message
    } cases[] = {
        {"200 with a description",
         {200, R"({"description":"abc","id":1})", "application/json"},
         QStringLiteral("abc"),
         {}},
        {"200 utf-8 charset",
         {200, R"({"description":")" + persian + R"("})", "application/json; charset=utf-8"},
         QString::fromUtf8(persian.c_str()),
         {}},
        {"200 without charset reads Latin-1",
         {200, R"({"description":")" + persian + R"("})", "application/json"},
         QString::fromLatin1(persian.c_str()),
         {}},
        {"201",
         {201, "created elsewhere", "text/plain"},
         std::nullopt,
         QStringLiteral("Failed to get data created elsewhere")},
        {"500", {500, "boom", "text/plain"}, std::nullopt, QStringLiteral("Failed to get data boom")},
        {"302 is not followed", {302, "", "text/plain"}, std::nullopt, QStringLiteral("Failed to get data ")},
        {"200 not JSON",
         {200, "<html>", "text/html"},
         std::nullopt,
         QStringLiteral("The configuration answer is not JSON")},
        {"200 nested 300000 deep",
         {200, std::string(300000, '[') + std::string(300000, ']'), "application/json"},
         std::nullopt,
         QStringLiteral("The configuration answer is not JSON")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto server = endpoint(s_trusted, c.answer);
        const auto got = fetch(settingsFor(server->port()));
        if (c.description) {
            // The message after << is evaluated only when the assertion fails, and then the
            // variant does hold the text.
            ASSERT_TRUE(std::holds_alternative<KivorelConfigModel>(got)) << std::get<QString>(got).toStdString();
            EXPECT_EQ(std::get<KivorelConfigModel>(got).description, c.description);
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(got));
            EXPECT_EQ(std::get<QString>(got), c.error);
        }
    }
}

TEST_F(ConfigRequest, AnswersPastTheCapAreRefusedWithoutTheirBody)
{
    for (const int status : {500, 200}) {
        SCOPED_TRACE(status);
        // 3 MiB is 3145728 bytes, about three times the cap. Both statuses must give the size
        // message: without the cap, 500 would put the whole body into its error and 200 would be
        // reported as not JSON.
        auto server = endpoint(s_trusted, {status, std::string(3 * 1024 * 1024, 'e'), "text/plain"});
        const auto got = fetch(settingsFor(server->port()));
        ASSERT_TRUE(std::holds_alternative<QString>(got));
        EXPECT_EQ(std::get<QString>(got).toStdString(), "The configuration answer is larger than 1048576 bytes");
    }
}

TEST_F(ConfigRequest, WrongKindInTheAnswerFails)
{
    auto server = endpoint(s_trusted, {200, R"({"description":"abc","draft":"false"})", "application/json"});
    // Awaited directly and not through fetch(), because the type of the exception is what is
    // checked.
    EXPECT_THROW(kivorel::test::await(ApiRouteHelper(settingsFor(server->port())).getConfig()), ConfigTypeError);
}

TEST_F(ConfigRequest, CertificatesAreVerified)
{
    const Answer ok{200, R"({"description":"abc"})", "application/json"};
    {
        SCOPED_TRACE("signed by another CA");
        // The server's certificate comes from the second authority, while the settings trust only
        // the first as an extra one.
        auto server = endpoint(s_rogue, ok);
        const auto got = fetch(settingsFor(server->port()));
        ASSERT_TRUE(std::holds_alternative<QString>(got));
        const QString message = std::get<QString>(got);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The configuration request failed: ")));
        // The text after the prefix depends on the TLS library, so just one word of it is looked
        // for, in either case.
        EXPECT_TRUE(message.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << message.toStdString();
    }
    {
        SCOPED_TRACE("signed by the test CA, which is not configured");
        auto server = endpoint(s_trusted, ok);
        EXPECT_TRUE(std::holds_alternative<QString>(fetch(settingsFor(server->port(), false))));
    }
    {
        SCOPED_TRACE("signed by the configured CA");
        auto server = endpoint(s_trusted, ok);
        // The counterpart of the two refusals: the same answer is accepted once the authority is
        // configured, so trust alone made them fail.
        EXPECT_TRUE(std::holds_alternative<KivorelConfigModel>(fetch(settingsFor(server->port()))));
    }
}

TEST_F(ConfigRequest, TimesOutAfterSixtySeconds)
{
    // Accepts the connection but never answers, not even the TLS handshake, so only the time-out
    // can end the request.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held << silent.nextPendingConnection(); });

    kivorel::FakeScheduler clock;
    auto task = ApiRouteHelper(settingsFor(silent.serverPort()), clock).getConfig();
    // The clock may move only once the request is under way, which the accepted connection shows.
    ASSERT_TRUE(kivorel::test::waitUntil([&] { return !held.isEmpty(); }));
    clock.advance(59s);
    // Gives the event loop real time to deliver a time-out that fired too early; at 59 seconds the
    // task must still be waiting.
    kivorel::test::spin(50ms);
    EXPECT_FALSE(task.isReady());
    // This makes 60 seconds in all, the exact limit.
    clock.advance(1s);
    try {
        kivorel::test::await(std::move(task));
        FAIL() << "expected a time-out";
    } catch (const BootstrapError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The configuration request timed out after 60 seconds"));
    }
}

// Changes the process-wide TLS defaults, so it stays the last test of this binary.
TEST_F(ConfigRequest, ProcessWideTrustReachesRequestsWithoutTheirOwnCa)
{
    auto server = endpoint(s_trusted, {200, R"({"description":"abc"})", "application/json"});
    settingsFor(server->port()).trustExtraCaProcessWide();
    // These settings carry no authority of their own; the same call was refused in the certificate
    // test, so success here comes from the process-wide trust.
    EXPECT_TRUE(std::holds_alternative<KivorelConfigModel>(fetch(settingsFor(server->port(), false))));
}
