/*
 * Sends calls through ApiBaseCore to a scripted network and checks three things: the request that
 * went out, the response, empty result or exception that came back, and the side effects on the
 * busy overlay, the stored session and the restart counter. Most tests script an answer for a
 * path, make the call and then read its outcome. Tests that need the client's own error or a
 * cancel keep the ApiBaseCore object, because lastError() is read from it afterwards. The time-out
 * tests install a FakeScheduler, so thirty seconds pass without being waited for.
 */
#include "net_fixture.h"

#include "core/net/api_diagnostics.h"
#include "core/util/scheduler.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTcpServer>

using namespace kivorel;
using namespace kivorel::test;
using nlohmann::json;

namespace {
// Holds only characters that percent-encoding leaves alone, so the expected targets below can
// spell it out literally.
const QString kToken = QStringLiteral("tok-3f9a");
const QString kCheckInternet = QStringLiteral("اینترنت خود را بررسی کنید");
} // namespace

// Adds nothing to the fixture; it gives these tests their own suite name.
class ApiBaseCoreTest : public FakeNetTest { };

// When signed in, the token and user id go after any query already in the path and before the
// caller's Query parameters. A POST carries them in its JSON body as well, where they win over the
// caller's values. When signed out, neither is added anywhere.
TEST_F(ApiBaseCoreTest, SessionGoesOnThePathAndIntoPostBodies)
{
    // The target is compared as one exact string, so the order of the parameters and the encoding
    // of spaces and Persian letters count too.
    const struct {
        const char *name;
        bool signedIn;
        bool isPost;
        QString path;
        ApiBaseCore::Query query;
        json body;
        std::string target;
        // Compared as parsed JSON, so key order is irrelevant but types are not: user_id must be
        // the string "42" even where the caller passed the number 1.
        json sentBody; // null for GET
    } cases[] = {
        {"get", true, false, "faq", {}, {}, "/faq?token=tok-3f9a&user_id=42", nullptr},
        {"get with a query in the path",
         true,
         false,
         "comments?post_id=5&page=2",
         {},
         {},
         "/comments?post_id=5&page=2&token=tok-3f9a&user_id=42",
         nullptr},
        {"get with query parameters",
         true,
         false,
         "search",
         {{"s", "مرد عنکبوتی"}, {"page", "1"}},
         {},
         "/search?token=tok-3f9a&user_id=42&s=%D9%85%D8%B1%D8%AF%20%D8%B9%D9%86%DA%A9%D8%A8%D9%88%D8%AA%DB%8C&page=1",
         nullptr},
        {"post",
         true,
         true,
         "getdllinks",
         {},
         {{"post_id", 7}},
         "/getdllinks?token=tok-3f9a&user_id=42",
         {{"post_id", 7}, {"token", "tok-3f9a"}, {"user_id", "42"}}},
        {"post replaces the caller's keys",
         true,
         true,
         "like?post_id=3",
         {},
         {{"token", "x"}, {"user_id", 1}},
         "/like?post_id=3&token=tok-3f9a&user_id=42",
         {{"token", "tok-3f9a"}, {"user_id", "42"}}},
        {"signed out get", false, false, "faq", {}, {}, "/faq", nullptr},
        {"signed out post", false, true, "getdllinks", {}, {{"post_id", 7}}, "/getdllinks", {{"post_id", 7}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The session outlives a round, so each row sets or clears it; without the clear, the
        // signed-out rows would inherit the token of the rows before them.
        if (c.signedIn)
            signIn(kToken);
        else
            JwtTokenHelper().clearJwtTokens();
        // Answers are scripted by path alone, so "comments?post_id=5&page=2" is registered as
        // "comments".
        net().script(c.path.section('?', 0, 0), 200, {{"ok", true}});
        const auto outcome = c.isPost ? post(c.path, c.body) : get(c.path, c.query);
        ASSERT_TRUE(outcome.done);
        ASSERT_TRUE(outcome.get().has_value());
        const auto request = lastRequest();
        EXPECT_EQ(request["target"], c.target);
        EXPECT_EQ(request["headers"]["Accept"], "application/json");
        EXPECT_EQ(request["headers"]["Content-Type"], "application/json");
        if (c.isPost) {
            EXPECT_EQ(json::parse(request["body"].get<std::string>()), c.sentBody);
        }
        net().reset();
    }
}

// The token is full of characters with a meaning in a URL: a raw & would start a new parameter, #
// would begin the fragment and % would start an escape. The parameters are compared after
// decoding, so the test checks that the value survives the round trip and leaves its neighbours
// intact.
TEST_F(ApiBaseCoreTest, TokenIsPercentEncodedOnThePath)
{
    const QString token = QStringLiteral("a&b#c+d =e%f?");
    signIn(token);
    net().script("get_user_player_setting_check", 200);
    const auto outcome = get("get_user_player_setting_check", {{"page", "1"}});
    ASSERT_TRUE(outcome.done);
    const auto request = lastRequest();
    EXPECT_EQ(request["params"]["token"], token.toStdString());
    EXPECT_EQ(request["params"]["user_id"], "42");
    EXPECT_EQ(request["params"]["page"], "1");
}

// Three outcomes are possible: 200 and 204 return a response, 400, 404, 500 and 502 to 504 throw,
// and the other listed statuses give an empty optional without throwing. 501 belongs to the last
// group, unlike its 5xx neighbours.
TEST_F(ApiBaseCoreTest, StatusesMapToExceptionsOrNoResponse)
{
    enum Expect { Response, Nothing, BadRequest, NotFound, ServerError };
    const struct {
        int status;
        Expect expect;
    } cases[] = {
        {200, Response},    {204, Response},    {400, BadRequest}, {401, Nothing},     {403, Nothing},
        {404, NotFound},    {409, Nothing},     {429, Nothing},    {500, ServerError}, {502, ServerError},
        {503, ServerError}, {504, ServerError}, {501, Nothing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        // Every round scripts the same path with another status, so the previous answer has to go
        // first.
        net().reset();
        net().script("status", c.status, {{"message", "پیام سرور"}});
        // Shown by hand, so that finding it hidden later proves the call dismissed it, including
        // when the call ends in an exception.
        BusyOverlay::instance().show();
        const auto outcome = get("status");
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(BusyOverlay::instance().isVisible()); // dismissed after every call
        switch (c.expect) {
        case Response:
            ASSERT_TRUE(outcome.get().has_value());
            EXPECT_EQ(outcome.get()->status, c.status);
            break;
        case Nothing:
            EXPECT_FALSE(outcome.get().has_value());
            break;
        case BadRequest:
            EXPECT_THROW(outcome.get(), BadRequestException);
            break;
        case NotFound:
            EXPECT_THROW(outcome.get(), NotFoundEndPointException);
            break;
        case ServerError:
            EXPECT_THROW(outcome.get(), InternalServerErrorException);
            break;
        }
    }
    // The table includes a 401, but this test never signs in, so there is no session whose end
    // would cause a restart.
    EXPECT_EQ(m_restarts, 0);
}

TEST_F(ApiBaseCoreTest, AnswerBodyIsDecodedOnlyWhenItIsJson)
{
    net().scriptText("plain", 200, QStringLiteral("سلام"));
    auto text = get("plain").get();
    ASSERT_TRUE(text.has_value());
    // Text that is not JSON leaves a discarded json value instead of throwing, and the raw bytes
    // stay readable in body.
    EXPECT_TRUE(text->json.is_discarded());
    EXPECT_EQ(QString::fromUtf8(text->body), QStringLiteral("سلام"));

    net().serveFile("faq", testData("records/faq/list.json"));
    const auto list = get("faq").get();
    ASSERT_TRUE(list.has_value());
    ASSERT_TRUE(list->json.is_array());
    EXPECT_TRUE(list->json[0]["question"].is_string());
    // The raw bytes are kept unchanged next to the parsed value.
    EXPECT_EQ(list->body, readFile(testData("records/faq/list.json")).toUtf8());
}

TEST_F(ApiBaseCoreTest, AnswerHeadersComeBackWithTheResponse)
{
    auto withHeaders = FakeNetwork::jsonAnswer(200, json::object());
    withHeaders.headers.append(std::pair<QByteArray, QByteArray>("X-Page-Count", "7"));
    net().answer("headers", withHeaders);
    const auto answer = get("headers").get();
    ASSERT_TRUE(answer.has_value());
    // Looks for the exact pair, so the letter case of the header name matters here.
    const auto has = [&](const QByteArray &name, const QByteArray &value) {
        return std::find(answer->headers.begin(), answer->headers.end(), std::pair{name, value})
               != answer->headers.end();
    };
    EXPECT_TRUE(has("X-Page-Count", "7"));
    EXPECT_TRUE(has("Content-Type", "application/json"));
}

// Message bars show the server's "message" from the client's error value.
TEST_F(ApiBaseCoreTest, FailedCallKeepsTheClientErrorWithoutUrlOrToken)
{
    // Signed in so that there is a token that could end up in the error message.
    signIn(kToken);
    net().script("forbidden", 403, {{"message", "دسترسی ندارید"}});
    // The empty result of a 403 says nothing about the cause; the status answer and its JSON are
    // reached through lastError() on this same object.
    auto api = ApiBaseCore::create();
    const auto outcome = awaitTask(api.getHTTP("forbidden"));
    ASSERT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.get().has_value());
    const auto error = api.lastError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, HttpClientError::Kind::BadResponse);
    ASSERT_TRUE(error->response.has_value());
    EXPECT_EQ(error->response->json["message"], "دسترسی ندارید");
    EXPECT_FALSE(error->message.contains(kToken));
    EXPECT_FALSE(error->message.contains(QStringLiteral("kivorel.fake")));
}

// A connection that closes before or while the answer comes is a failed call, never a
// response and never a cancel.
TEST_F(ApiBaseCoreTest, DroppedConnectionIsABadRequest)
{
    for (const int delayMs : {0, 150}) {
        SCOPED_TRACE(delayMs);
        net().reset();
        // Gives the last check of the round something to protect: a dropped connection must leave
        // the session in place, whereas a 401 ends it.
        signIn(kToken);
        net().drop("faq", delayMs);
        BusyOverlay::instance().show();
        auto api = ApiBaseCore::create();
        const auto outcome = awaitTask(api.getHTTP("faq"));
        ASSERT_TRUE(outcome.done);
        EXPECT_THROW(outcome.get(), BadRequestException);
        // The exception is the same type a 400 answer gives, so the error kind and the absent
        // response are what tell the two apart.
        EXPECT_EQ(api.lastError()->kind, HttpClientError::Kind::ConnectionError);
        EXPECT_FALSE(api.lastError()->response.has_value());
        EXPECT_FALSE(BusyOverlay::instance().isVisible());
        EXPECT_EQ(m_restarts, 0);
        EXPECT_TRUE(JwtTokenHelper().existJwtToken());
    }
}

// The process's own network, as the app uses it.
TEST_F(ApiBaseCoreTest, RefusedConnectionIsABadRequest)
{
    ApiBaseCore::setNetworkAccess(nullptr);
    QTcpServer probe;
    // Listening without naming a port lets the system choose a free one.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read before close(), since a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close(); // nothing listens there now
    LocalStorageCore().save(LocalStorageCore::kAppUrl, QStringLiteral("http://127.0.0.1:%1/").arg(port).toStdString());
    auto api = ApiBaseCore::create();
    const auto outcome = awaitTask(api.getHTTP("faq"));
    ASSERT_TRUE(outcome.done);
    EXPECT_THROW(outcome.get(), BadRequestException);
    EXPECT_EQ(api.lastError()->kind, HttpClientError::Kind::ConnectionError);
}

// The limit is 30 s on the scheduler's clock: after 29.9 s the call is still open, and at 30.1 s
// it ends with NoInternetConnectionException and the kind ReceiveTimeout.
TEST_F(ApiBaseCoreTest, ReceiveTimeOutShowsTheMessageAndIsNeverACancel)
{
    // Moves only through advance(), so the deadline cannot pass by accident while the test spins
    // the event loop.
    FakeScheduler clock;
    ApiBaseCore::setScheduler(&clock);
    net().script("slow", 200, {{"ok", true}}, 10000);
    BusyOverlay::instance().show();
    auto api = ApiBaseCore::create();
    // follow() hands back the outcome while the call is still running, so the test can move the
    // clock before it finishes.
    auto outcome = follow(api.getHTTP("slow"));
    ASSERT_TRUE(waitUntil([this] { return !net().requests().empty(); }));
    spin(std::chrono::milliseconds(100)); // the client has seen its request go out

    clock.advance(std::chrono::milliseconds(29900));
    // Real time for the client to react to the moved clock; without it the next check would pass
    // even if the call had ended too early.
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(outcome->done);
    clock.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_THROW(outcome->get(), NoInternetConnectionException);
    EXPECT_EQ(api.lastError()->kind, HttpClientError::Kind::ReceiveTimeout);
    // Unlike the other failures, a time-out leaves the overlay up as an error with its message.
    EXPECT_TRUE(BusyOverlay::instance().isVisible());
    EXPECT_TRUE(BusyOverlay::instance().isError());
    EXPECT_EQ(BusyOverlay::instance().message(), kCheckInternet);
    // The fake clock is not advanced here, so the message goes away in real time.
    ASSERT_TRUE(waitUntil([] { return !BusyOverlay::instance().isVisible(); }, std::chrono::seconds(5)));
}

// Calls in flight share one watch timer; each still times out at its own deadline.
TEST_F(ApiBaseCoreTest, EachCallTimesOutAtItsOwnDeadline)
{
    FakeScheduler clock;
    ApiBaseCore::setScheduler(&clock);
    net().script("slow", 200, {{"ok", true}}, 10000);
    net().script("faq", 200, nlohmann::json::array());
    auto first = follow(ApiBaseCore::create().getHTTP("slow"));
    ASSERT_TRUE(waitUntil([this] { return net().requests().size() == 1; }));
    spin(std::chrono::milliseconds(100));
    // Puts the second call 10 s behind the first, so on this clock their deadlines fall at 30 s
    // and 40 s.
    clock.advance(std::chrono::seconds(10));
    auto second = follow(ApiBaseCore::create().getHTTP("slow"));
    // Finishes while the two slow calls wait, which shows that one call ending does not end the
    // watch over the others.
    auto quick = follow(ApiBaseCore::create().getHTTP("faq"));
    ASSERT_TRUE(waitUntil([this] { return net().requests().size() == 3; }));
    ASSERT_TRUE(waitUntil([&] { return quick->done; }));
    EXPECT_TRUE(quick->get().has_value());
    spin(std::chrono::milliseconds(100));

    clock.advance(std::chrono::milliseconds(20100)); // 30.1 s after the first call
    ASSERT_TRUE(waitUntil([&] { return first->done; }));
    EXPECT_THROW(first->get(), NoInternetConnectionException);
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(second->done);
    // The clock now reads 39.9 s, and the next step of 0.2 s carries it past the second deadline.
    clock.advance(std::chrono::milliseconds(9800)); // 29.9 s after the second
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(second->done);
    clock.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(waitUntil([&] { return second->done; }));
    EXPECT_THROW(second->get(), NoInternetConnectionException);
}

// A cancel ends like a quiet failure: an empty result, no exception and no error on the overlay.
// Only the kind in lastError() tells it from other empty results.
TEST_F(ApiBaseCoreTest, CancelGivesNothingAndNoMessage)
{
    net().script("slow", 200, {{"ok", true}}, 10000);
    auto api = ApiBaseCore::create();
    auto outcome = follow(api.getHTTP("slow"));
    // Waits for the request to go out, so that cancel() meets a call in flight.
    ASSERT_TRUE(waitUntil([this] { return !net().requests().empty(); }));
    api.cancel();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->get().has_value());
    EXPECT_EQ(api.lastError()->kind, HttpClientError::Kind::Cancelled);
    EXPECT_FALSE(BusyOverlay::instance().isError());
}

// Both calls are refused with the same session; whichever answer is handled first ends it, and the
// other must not cause a second restart.
TEST_F(ApiBaseCoreTest, SimultaneousUnauthorizedAnswersLogOutOnce)
{
    signIn(kToken);
    // Stored data beyond the token, to show that the logout clears it too.
    LocalStorageCore().save(LocalStorageCore::kSeenNotifications, 3);
    // The delay lets both calls go out before either answer arrives.
    net().script("expired", 401, {{"message", "expired"}}, 200);
    auto first = follow(ApiBaseCore::create().getHTTP("expired"));
    auto second = follow(ApiBaseCore::create().postHTTP("expired", {{"a", 1}}));
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_FALSE(first->get().has_value());
    EXPECT_FALSE(second->get().has_value());
    EXPECT_EQ(m_restarts, 1);
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
    for (const char *key : {"userID", "appURL", "seenNotifications", "refreshTokenKey"})
        EXPECT_FALSE(LocalStorageCore().exist(key)) << key;
    // The restart state must not linger, because the next expired session below has to be handled
    // again.
    EXPECT_FALSE(ApiBaseCore::isRestarting());

    // The user signs in again and that session expires too: it ends as well.
    LocalStorageCore().save(LocalStorageCore::kAppUrl, FakeNetwork::baseUrl().toStdString());
    // The 401 script is still in place, so a new session and the restored app URL are enough to
    // reach it again.
    signIn(QStringLiteral("tok-second"));
    EXPECT_FALSE(get("expired").get().has_value());
    EXPECT_EQ(m_restarts, 2);
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
}

TEST_F(ApiBaseCoreTest, UnauthorizedAnswerWithoutSessionEndsNothing)
{
    // A witness value: it would be missing if the 401 had cleared the storage.
    LocalStorageCore().save(LocalStorageCore::kDownloadPath, "/tmp/d");
    net().script("expired", 401, {{"message", "expired"}});
    EXPECT_FALSE(get("expired").get().has_value());
    EXPECT_EQ(m_restarts, 0);
    EXPECT_TRUE(LocalStorageCore().exist(LocalStorageCore::kDownloadPath));
}

namespace {
// Guards g_lines while lines are added, since Qt may call a message handler from whichever thread
// logs.
QMutex g_linesMutex;
QStringList g_lines;
// The handler that was active before the capture; it receives messages of other categories and is
// put back at the end of the test.
QtMessageHandler g_previous = nullptr;
// Keeps lines of the diagnostics category for the test and passes the rest on, so other logging
// still appears as usual.
void captureLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "kivorel.api.diagnostics") {
        QMutexLocker lock(&g_linesMutex);
        g_lines << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

// Makes nearly the same failing POST twice, first with the default logging rules and then with
// debug lines enabled. Sensitive values sit in the path's query, the JSON body and the session, so
// each route into the log is covered. The 404 is there to bring out the error line as well.
TEST_F(ApiBaseCoreTest, DiagnosticsAreOffByDefaultAndNeverShowSecrets)
{
    g_lines.clear();
    g_previous = qInstallMessageHandler(captureLines);
    signIn(kToken);
    net().script("login", 404, {{"message", "no"}});
    EXPECT_THROW(post("login?captcha=7788", {{"password", "hunter2"}, {"code", "5511"}}).get(),
                 NotFoundEndPointException);
    EXPECT_TRUE(g_lines.isEmpty()) << g_lines.join('\n').toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("kivorel.api.diagnostics.debug=true"));
    EXPECT_THROW(post("login?captcha=7788", {{"password", "hunter2"}, {"code", "5511"}, {"user_login", "ali"}}).get(),
                 NotFoundEndPointException);
    // Rules and handler are restored before the checks that follow, so a failed assertion there
    // cannot leave the capture installed for later tests.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previous);

    const QString all = g_lines.join('\n');
    EXPECT_EQ(g_lines.size(), 8); // seven request lines and one error line
    // The bare word "token" is in the list too, so the parameter's name must be absent as well as
    // its value.
    for (const QString &secret :
         {kToken, QStringLiteral("hunter2"), QStringLiteral("5511"), QStringLiteral("7788"), QStringLiteral("token")})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString() << "\n" << all.toStdString();
    // The harmless login name must still appear, which proves the body is logged with values left
    // out and not dropped whole.
    EXPECT_TRUE(all.contains(QStringLiteral("ali")));
    EXPECT_TRUE(all.contains(QStringLiteral("METHOD: POST")));
    ASSERT_FALSE(g_lines.isEmpty());
    EXPECT_TRUE(g_lines.last().startsWith(QStringLiteral("ERROR: ")));
    // The error line shows no query at all, not even a masked one.
    EXPECT_FALSE(g_lines.last().contains('?'));
}
