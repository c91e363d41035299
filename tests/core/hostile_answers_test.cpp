/*
 * Runs the API client against local servers that answer with too much, too deep or redirecting
 * data, and checks what reaches the caller. The fixture stores a session first. A server case then
 * starts a HostileServer with a scripted reply, stores its address as that of the service and
 * sends one request, in that order, because the address is known only once the server listens. The
 * size cap is state shared by the whole process, so the fixture puts it back after each test. The
 * last test needs no server and puts pairs of addresses straight to the redirect rule.
 */
#include "core/util/bounded_json.h"
#include "hostile_server.h"
#include "net_fixture.h"

#include <QUrl>

using namespace kivorel;
using namespace kivorel::test;

namespace {

const QString kHostileToken = QStringLiteral("tok-hostile-77");

// nested(2) gives [[]]. At 300000 the body is just 600000 bytes, yet a parser that calls itself
// once per level could run out of stack on it.
QByteArray nested(int depth, char open = '[', char close = ']')
{
    return QByteArray(depth, open) + QByteArray(depth, close);
}

// {"a":{"a":…{}…}} with `depth` objects.
QByteArray nestedObjects(int depth)
{
    QByteArray out;
    // Starts at 1 because the innermost object is the {} added after the loop: depth 3 runs it
    // twice and gives {"a":{"a":{}}}. The depth must be at least 1.
    for (int i = 1; i < depth; ++i)
        out += "{\"a\":";
    return out + "{}" + QByteArray(depth - 1, '}');
}

} // namespace

// The service's answers as an attacker on the path or a broken service would send
// them. The session is on every request, so it must never follow the answer elsewhere.
class HostileAnswers : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(awaitTask(JwtTokenHelper().saveNewJwtTokens(kHostileToken, kHostileToken)).get());
        LocalStorageCore().save(LocalStorageCore::kUserId, 42);
    }
    // Runs even when an ASSERT has ended the test early, so a lowered cap does not reach the next
    // test.
    void TearDown() override
    {
        ApiBaseCore::opts().maxAnswerBytes = m_savedCap;
        NetTest::TearDown();
    }
    static void pointAt(const HostileServer &server)
    {
        LocalStorageCore().save(LocalStorageCore::kAppUrl, server.baseUrl().toStdString());
    }

    // Read while the fixture is constructed, before a test body can change the cap.
    const qint64 m_savedCap = ApiBaseCore::opts().maxAnswerBytes;
};

TEST_F(HostileAnswers, DocumentsPastTheDepthOrValueBoundAreNotParsed)
{
    // A list holding `n` values besides itself.
    const auto zeros = [](std::size_t n) {
        // Writes the first 0 itself and turns n - 1 spaces into ",0", so n = 3 gives [0,0,0]. With
        // n = 0 the unsigned n - 1 would wrap.
        return "[0" + QByteArray::fromStdString(std::string(n - 1, ' ')).replace(" ", ",0") + "]";
    };
    // Both bounds are inclusive. The list counts as a value too, so kMaxJsonValues - 1 zeros make
    // exactly kMaxJsonValues values and still parse; one more zero does not.
    const struct {
        const char *name;
        QByteArray body;
        bool parsed;
    } cases[] = {
        {"300000 lists", nested(300000), false},
        {"300000 objects", nestedObjects(300000), false},
        {"lists at the bound", nested(kMaxJsonDepth), true},
        {"lists one past the bound", nested(kMaxJsonDepth + 1), false},
        {"objects at the bound", nestedObjects(kMaxJsonDepth), true},
        {"values at the bound", zeros(kMaxJsonValues - 1), true},
        {"values one past the bound", zeros(kMaxJsonValues), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server(
            [&](HostileServer &s, QTcpSocket *socket, const QByteArray &) { s.answer(socket, 200, c.body); });
        ASSERT_TRUE(server.listening());
        pointAt(server);
        const auto outcome = get("splash");
        ASSERT_TRUE(outcome.done);
        // Text that is not parsed is no failed request: the outcome still holds an answer, with a
        // discarded json.
        ASSERT_TRUE(outcome.get().has_value());
        EXPECT_EQ(outcome.get()->body, c.body); // the text stays for the reader's message
        EXPECT_EQ(outcome.get()->json.is_discarded(), !c.parsed);
    }
}

TEST_F(HostileAnswers, AnswersPastTheCapFailAsSoonAsTheCapPasses)
{
    constexpr qint64 kCap = 1024 * 1024;
    ApiBaseCore::opts().maxAnswerBytes = kCap;
    // Two bytes on either side of kCap - 8 letters make 1048572 bytes, four under the cap, and the
    // text is valid JSON.
    const QByteArray underCap = "[\"" + QByteArray(kCap - 8, 'x') + "\"]";
    // The endless bodies are scripted at 256 MiB, far more than a client may read before it gives
    // up. The declared length does not fit in 32 bits.
    const struct {
        const char *name;
        std::function<void(HostileServer &, QTcpSocket *)> script;
        bool refused;
    } cases[] = {
        {"endless body without a length",
         [](HostileServer &s, QTcpSocket *socket) { s.stream(socket, {}, 256 * kCap); }, true},
        {"length declared past the cap, then silence",
         [](HostileServer &s, QTcpSocket *socket) { s.stream(socket, "Content-Length: 10000000000\r\n", -1); }, true},
        {"error status with an endless body",
         [](HostileServer &s, QTcpSocket *socket) { s.stream(socket, {}, 256 * kCap, 500); }, true},
        {"answer just under the cap", [&](HostileServer &s, QTcpSocket *socket) { s.answer(socket, 200, underCap); },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server([&](HostileServer &s, QTcpSocket *socket, const QByteArray &) { c.script(s, socket); });
        ASSERT_TRUE(server.listening());
        pointAt(server);
        // Kept in a variable because the error text is read from this object after the task has
        // failed.
        auto api = ApiBaseCore::create();
        // Within awaitTask's 20 s: a length declared past the cap fails on the head
        // alone, long before the 30 s receive time-out.
        const auto outcome = awaitTask(api.getHTTP(QStringLiteral("faq")));
        ASSERT_TRUE(outcome.done);
        if (!c.refused) {
            ASSERT_TRUE(outcome.get().has_value());
            EXPECT_EQ(outcome.get()->body.size(), underCap.size());
            continue;
        }
        EXPECT_THROW(outcome.get(), BadRequestException);
        ASSERT_TRUE(api.lastError().has_value());
        EXPECT_EQ(api.lastError()->message, QStringLiteral("The answer is larger than 1048576 bytes"));
    }
}

TEST_F(HostileAnswers, RedirectsAreFollowedOnlyWithinTheServicesOrigin)
{
    enum Target { OtherHostSamePort, SameHostOtherPort, SamePlace };
    const struct {
        const char *name;
        Target target;
        int status;
    } cases[] = {
        {"307 to another host on the same port", OtherHostSamePort, 307},
        {"308 to another port of the same host", SameHostOtherPort, 308},
        {"302 to another host", OtherHostSamePort, 302},
        {"307 to another path of the service", SamePlace, 307},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Answers 200 to any request, so a client that did follow the redirect would return a
        // value instead of throwing.
        const auto ok = [](HostileServer &s, QTcpSocket *socket, const QByteArray &) {
            s.answer(socket, 200, R"({"elsewhere":true})");
        };
        // This and location are declared before the service, whose script reads location by
        // reference. The text is filled in once the ports are known, before the first request.
        std::unique_ptr<HostileServer> elsewhere;
        QString location;
        HostileServer service([&](HostileServer &s, QTcpSocket *socket, const QByteArray &head) {
            // Matches the method as well as the path: a 307 followed with a GET would be
            // redirected again and not get the expected body.
            if (head.startsWith("POST /moved"))
                s.answer(socket, 200, R"({"moved":true})");
            else
                s.answer(socket, c.status, {}, "Location: " + location.toUtf8() + "\r\n");
        });
        ASSERT_TRUE(service.listening());
        switch (c.target) {
        case OtherHostSamePort:
            // The port is already taken by the service, but on another address, so both can
            // listen. Comparing ports alone would let this target pass.
            elsewhere = std::make_unique<HostileServer>(ok, QHostAddress(QStringLiteral("127.0.0.2")), service.port());
            break;
        case SameHostOtherPort:
            elsewhere = std::make_unique<HostileServer>(ok);
            break;
        case SamePlace:
            break;
        }
        if (elsewhere) {
            ASSERT_TRUE(elsewhere->listening());
            location = elsewhere->baseUrl() + QStringLiteral("moved");
        } else {
            location = QStringLiteral("/moved");
        }
        pointAt(service);

        const auto outcome = post(QStringLiteral("favorite"), {{"post_id", "7"}});
        ASSERT_TRUE(outcome.done);
        if (!elsewhere) {
            ASSERT_TRUE(outcome.get().has_value());
            EXPECT_EQ(outcome.get()->json, nlohmann::json({{"moved", true}}));
            // The first POST and its repeat at /moved.
            EXPECT_EQ(service.requests().size(), 2);
            continue;
        }
        EXPECT_THROW(outcome.get(), BadRequestException);
        EXPECT_TRUE(elsewhere->requests().isEmpty()); // the token never reached it
    }
}

TEST(RedirectOrigin, OnlyTheSameSchemeHostAndPort)
{
    const struct {
        const char *from;
        const char *to;
        bool allowed;
    } cases[] = {
        {"https://api.example.test/v1/faq", "https://api.example.test/v2/faq", true},
        {"https://api.example.test/v1/faq", "/v2/faq", true},
        {"https://api.example.test/v1/faq", "https://API.example.test:443/faq", true},
        {"https://api.example.test/v1/faq", "http://api.example.test/faq", false},
        {"https://api.example.test/v1/faq", "https://api.example.test:8443/faq", false},
        {"https://api.example.test/v1/faq", "https://api.example.test.evil.test/faq", false},
        {"https://api.example.test/v1/faq", "//evil.test/faq", false},
        {"http://127.0.0.1:4567/faq", "http://127.0.0.1:4567/other", true},
        {"http://127.0.0.1:4567/faq", "http://localhost:4567/other", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(ApiBaseCore::redirectAllowed(QUrl(c.from), QUrl(c.to)), c.allowed);
    }
}
