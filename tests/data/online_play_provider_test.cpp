/*
 * Runs the online play notifier against a demo or scripted service and looks at the state it
 * leaves behind. A test signs in, obtains the notifier for a post id, awaits fetchOnlinePlayData()
 * and then reads state() as loading, value or error. The demo tests check whole records, down to
 * bytes of the served clips and captions; the others script answers to force failures, refetches
 * and replies that arrive out of order.
 */
#include "provider_fixture.h"

#include "data/repositories/details/online_play_provider.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace kivorel;
using namespace kivorel::test;

// The base is a template parameter so that one sign-in serves both fixtures. Inherited members
// need this-> because names in a dependent base are not looked up otherwise.
template <class Base>
class OnlinePlayTestOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        this->signIn(QStringLiteral("tok-play"));
    }
    std::shared_ptr<OnlinePlayNotifier> notifier(const QString &id) { return this->c.read(onlinePlayProvider(id)); }
};
class OnlinePlayProviderTest : public OnlinePlayTestOn<ProviderTest> { };
class DemoOnlinePlayTest : public OnlinePlayTestOn<DemoProviderTest> { };

TEST_F(DemoOnlinePlayTest, FilmRecordPointsAtTheDemosOwnClipsAndCaptions)
{
    auto n = notifier(kDemoFilm);
    EXPECT_TRUE(n->state().isLoading()); // before any fetch
    const auto outcome = awaitTask(n->fetchOnlinePlayData());
    ASSERT_TRUE(outcome.done);
    ASSERT_TRUE(n->state().hasValue()) << n->state().errorText().toStdString();
    const OnlinePlayModel &m = n->state().value();
    EXPECT_TRUE(m.ok);
    EXPECT_EQ(m.postId, kDemoFilm.toLongLong());
    EXPECT_TRUE(m.access.movieplayonline);
    EXPECT_FALSE(m.lastSeen.has_value()); // the service sends [] for a film
    ASSERT_EQ(m.moviesOnlinePlay.size(), 6u);
    // The id goes out as a quoted text, although postId in the record is a number.
    EXPECT_EQ(lastOf("getonlineplay")["body"].get<std::string>().find("\"post_id\":\"" + kDemoFilm.toStdString() + "\"")
                  != std::string::npos,
              true);

    // The addresses are served, with byte ranges, by the demo service itself.
    QNetworkAccessManager nam;
    for (const std::string &address : {m.moviesOnlinePlay[0].file, m.moviesOnlinePlay[0].faVtt}) {
        SCOPED_TRACE(address);
        ASSERT_EQ(QString::fromStdString(address).startsWith(demo().baseUrl() + QStringLiteral("media/clips/")), true);
        QNetworkRequest request(QUrl(QString::fromStdString(address)));
        // Both ends of a byte range are inclusive, so 0-15 is 16 bytes. Status 206 shows that the
        // range was honoured; a plain 200 would carry the complete file.
        request.setRawHeader("Range", "bytes=0-15");
        QNetworkReply *reply = nam.get(request);
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, std::chrono::seconds(20)));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
        EXPECT_EQ(reply->readAll().size(), 16);
        // Qt leaves a finished reply for the caller to delete; deleteLater() puts that off until
        // the event loop runs.
        reply->deleteLater();
    }
}

TEST_F(DemoOnlinePlayTest, SeriesRecordHasSeasonsEpisodesAndTheLastSeenPlace)
{
    auto n = notifier(kDemoSeries);
    ASSERT_TRUE(awaitTask(n->fetchOnlinePlayData()).done);
    ASSERT_TRUE(n->state().hasValue()) << n->state().errorText().toStdString();
    const OnlinePlayModel &m = n->state().value();
    ASSERT_EQ(m.seriesOnlinePlay.size(), 2u);
    ASSERT_EQ(m.seriesOnlinePlay[0].size(), 6u);
    const auto &season = m.seriesOnlinePlay[0][0];
    // The links and both caption lists have 7 entries. A null caption keeps its place as an empty
    // text; dropping it would shift the ones after it.
    EXPECT_EQ(season.playLink.size(), 7u);
    EXPECT_EQ(season.faVtt.size(), 7u);
    ASSERT_EQ(season.enVtt.size(), 7u);
    EXPECT_EQ(season.enVtt[0], ""); // null entries read as the empty text
    ASSERT_TRUE(m.lastSeen.has_value());
    EXPECT_EQ(m.lastSeen->part, 1);
}

// Errors are state, never exceptions, with their exact texts.
TEST_F(OnlinePlayProviderTest, FailuresBecomeTheErrorStateWithTheirTexts)
{
    struct Case {
        const char *name;
        int status;
        nlohmann::json body;
        std::string text; // empty: the reader's error, naming the key
    };
    // A 200 whose body is not an object and a 403 share the general text, while a 500 keeps the
    // HTTP core's own. In the last two cases the body is an object but the reader refuses a
    // member, so the message is checked just for not being empty.
    const std::vector<Case> cases = {
        {"list body", 200, nlohmann::json::array(), "Failed to load online play data"},
        {"text body", 200, "not an object", "Failed to load online play data"},
        {"unmapped status", 403, nlohmann::json::object(), "Failed to load online play data"},
        {"server error", 500, nlohmann::json::object(), InternalServerErrorException().what()},
        {"access as a list", 200, {{"access", nlohmann::json::array()}}, ""},
        {"percent as text", 200,
         nlohmann::json::parse(R"({"series_online_play": [[{"playLink": [{"percent": "37"}]}]]})"), ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().reset();
        net().script(QStringLiteral("getonlineplay"), k.status, k.body);
        // Made directly rather than through the provider, which hands back a kept notifier for the
        // same id, so a case cannot see the state of the one before.
        auto n = std::make_shared<OnlinePlayNotifier>(kFilm);
        const auto outcome = awaitTask(n->fetchOnlinePlayData());
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.error);
        ASSERT_TRUE(n->state().hasError());
        if (!k.text.empty())
            EXPECT_EQ(n->state().errorText().toStdString(), k.text);
        else
            EXPECT_NE(n->state().errorText(), QString());
    }
    // The raised error itself is kept, so callers can tell the HTTP core's errors apart.
    net().reset();
    net().script(QStringLiteral("getonlineplay"), 502);
    auto n = notifier(kFilm);
    ASSERT_TRUE(awaitTask(n->fetchOnlinePlayData()).done);
    EXPECT_THROW(std::rethrow_exception(n->state().exception()), InternalServerErrorException);
}

// Every fetch passes through loading: after an error the next one shows loading, then data.
TEST_F(OnlinePlayProviderTest, RefetchAfterAnErrorShowsLoadingThenData)
{
    // Scripted for a single request: the list makes the first fetch fail, and the second gets an
    // ordinary record.
    net().script(QStringLiteral("getonlineplay"), 200, nlohmann::json::array(), 0, {}, 1);
    auto n = notifier(kFilm);
    ASSERT_TRUE(awaitTask(n->fetchOnlinePlayData()).done);
    ASSERT_TRUE(n->state().hasError());

    std::vector<std::string> seen;
    // The watch starts with the error already in place and reports changes from then on, so seen
    // begins with loading.
    auto w = c.watch(onlinePlayProvider(kFilm), [&] {
        const auto &s = n->state();
        seen.push_back(s.isLoading() ? "loading" : s.hasError() ? "error" : "data");
    });
    ASSERT_TRUE(awaitTask(n->fetchOnlinePlayData()).done);
    EXPECT_EQ(seen, (std::vector<std::string>{"loading", "data"}));
    // Kept for the run: the same notifier, unwatched or not.
    w.release();
    EXPECT_EQ(notifier(kFilm), n);
}

// The user pressed play twice; the first answer comes last and is dropped.
TEST_F(OnlinePlayProviderTest, OlderFetchAnsweringLateIsDropped)
{
    // This held-back answer carries post_id 1 and ok false, so both final checks would fail if it
    // were written over the newer one.
    net().script(QStringLiteral("getonlineplay"), 200, {{"ok", false}, {"post_id", 1}}, 500, {}, 1);
    auto n = notifier(kFilm);
    auto first = follow(n->fetchOnlinePlayData());
    // Wait until the service has the first request, or the second could take the single scripted
    // answer and the order would no longer be known.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("getonlineplay") == 1; }));
    auto second = follow(n->fetchOnlinePlayData());
    // Both must be finished, since the late answer needs its chance to overwrite the state.
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    ASSERT_TRUE(n->state().hasValue());
    EXPECT_EQ(n->state().value().postId, kFilm.toLongLong());
    EXPECT_TRUE(n->state().value().ok);
}
