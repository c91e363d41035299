// Where the resume helper resumes a series, and what continuing from the history opens.
#include "data/repositories/watchlist/seen_play_helper.h"

#include "await_task.h"
#include "core/pages/page_registry.h"
#include "core/state/provider_container.h"
#include "data/repositories/details/online_play_provider.h"
#include "fake_network.h"
#include "net_fixture.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

// A season with one version of `episodes` links.
Json season(int episodes)
{
    Json links = Json::array();
    for (int e = 0; e < episodes; ++e)
        links.push_back({{"url", "http://127.0.0.1/e" + std::to_string(e) + ".mp4"}, {"current_time", 0}});
    // The outer array is the season's list of versions. season(0) still has one version, with an
    // empty playLink, which is a different case from a season that is an empty array.
    return Json::array({{{"seasonName", "1"}, {"seasonQuality", "480"}, {"type", "subtitle"}, {"playLink", links}}});
}

OnlinePlayModel streaming(Json seasons, Json lastSeen = nullptr)
{
    Json j = {{"series_online_play", std::move(seasons)},
              {"access", {{"movieplayonline", true}, {"seriesplayonline", true}}}};
    // A null argument leaves the key out altogether, so the model is read as one that never had a
    // last_seen.
    if (!lastSeen.is_null())
        j["last_seen"] = std::move(lastSeen);
    return OnlinePlayModel::fromJson(j);
}

// The type "series" is what the tests rely on for season and episode to count. The film at the end
// of the table has another type and gets neither.
KivorelDetailModel seriesTitle()
{
    KivorelDetailModel t;
    t.type = "series";
    t.title = "سریال";
    return t;
}

TEST(ResolveContinuePosition, Table)
{
    // The lengths differ on purpose of the clamping: the last valid episode indices are 3, 4 and
    // 5, so a clamped episode shows which season's length was used.
    const Json three = Json::array({season(4), season(5), season(6)});
    struct Case {
        const char *name;
        Json seasons;
        Json lastSeen;
        Json entry;
        // Both are indices from 0: season 2 is the third season, and episode 5 the last of its
        // six.
        int season, episode;
        const char *start;
        // False when the chosen season has no version or no episodes. With no seasons at all the
        // table expects true.
        bool playable;
    };
    // Values are clamped, not rejected. Season 7 of three becomes 2, season -2 becomes 0, and part
    // 40 in a season of four becomes 3. Without last_seen the entry is used in the same way: "9"
    // and "99" become 2 and 5. Text that is no whole number counts as 0, yet the entry's time "7"
    // is still used. With no seasons the stored time is dropped too, so the start is "0".
    const std::vector<Case> cases = {
        {"last_seen season past the end",
         three,
         {{"season", 7}, {"part", 2}, {"current_time", 120}},
         Json::object(),
         2,
         2,
         "120",
         true},
        {"last_seen season negative",
         three,
         {{"season", -2}, {"part", 1}, {"current_time", 9}},
         Json::object(),
         0,
         1,
         "9",
         true},
        {"last_seen part past the end",
         three,
         {{"season", 0}, {"part", 40}, {"current_time", 0}},
         Json::object(),
         0,
         3,
         "0",
         true},
        {"no last_seen: the entry",
         three,
         nullptr,
         {{"season", "1"}, {"part", "3"}, {"current_time", "754"}},
         1,
         3,
         "754",
         true},
        {"no last_seen, entry past the end", three, nullptr, {{"season", "9"}, {"part", "99"}}, 2, 5, "0", true},
        {"entry values not whole numbers",
         three,
         nullptr,
         {{"season", "x"}, {"part", "1.5"}, {"current_time", "7"}},
         0,
         0,
         "7",
         true},
        {"no last_seen, empty entry", three, nullptr, Json::object(), 0, 0, "0", true},
        {"a season without episodes", Json::array({season(0)}), nullptr, Json::object(), 0, 0, "0", false},
        {"a season without versions",
         Json::array({season(2), Json::array()}),
         {{"season", 1}, {"part", 0}, {"current_time", 3}},
         Json::object(),
         1,
         0,
         "3",
         false},
        {"no seasons",
         Json::array(),
         {{"season", 1}, {"part", 1}, {"current_time", 1}},
         Json::object(),
         0,
         0,
         "0",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The two sources arrive by different readers: last_seen through the streaming model with
        // numbers, the entry through the history record with texts.
        const auto place = SeenPlayHelper::resolveContinuePosition(seriesTitle(), streaming(c.seasons, c.lastSeen),
                                                                   seen::Result::fromJson(c.entry));
        EXPECT_EQ(place.season, c.season);
        EXPECT_EQ(place.episode, c.episode);
        EXPECT_EQ(place.startFrom, QString::fromLatin1(c.start));
        EXPECT_EQ(place.playable, c.playable);
    }
    // A film ignores the entry's season "2", though the same three seasons are passed in, and
    // without a stored time it starts from "0".
    KivorelDetailModel film;
    film.type = "Movies";
    const auto place = SeenPlayHelper::resolveContinuePosition(film, streaming(three),
                                                               seen::Result::fromJson({{"season", "2"}}));
    EXPECT_EQ(place.season, 0);
    EXPECT_EQ(place.startFrom, "0");
}

class ContinueWatch : public FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // This container is shared by the whole process, so an answer kept from an earlier test
        // would otherwise be used instead of the scripted one.
        onlinePlayProvider.invalidateIn(state::ProviderContainer::instance());
        // Replaces real navigation with a recorder. Returning true reports the page as opened.
        pages::Navigation::instance().push = [this](const QString &name, const QVariant &args) {
            pushed.push_back({name, args.toMap()});
            return true;
        };
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed. A later push would otherwise call into a dead object.
        pages::Navigation::instance().push = {};
        FakeNetTest::TearDown();
    }
    std::vector<std::pair<QString, QVariantMap>> pushed;
};

TEST_F(ContinueWatch, OpensTheResolvedEpisodeOrSaysWhatWentWrong)
{
    signIn(QStringLiteral("tok"));
    struct Case {
        const char *name;
        int status;
        Json answer;
        const char *message;
        int pushes;
    };
    // Season index 1 and part 1 point at the second season's second episode, which is also its
    // last, so nothing is clamped here.
    Json series = {{"series_online_play", Json::array({season(3), season(2)})},
                   {"access", {{"movieplayonline", true}, {"seriesplayonline", true}}},
                   {"last_seen", {{"season", 1}, {"part", 1}, {"current_time", 33}}}};
    Json refused = series;
    refused["access"]["seriesplayonline"] = false;
    Json noEpisodes = series;
    noEpisodes["series_online_play"] = Json::array({season(0)});
    // Without last_seen the position comes from the entry, which carries just a postID. That gives
    // season 0, episode 0, in a season that has no episodes.
    noEpisodes.erase("last_seen");
    // An empty message means that the callback gave no text. A season without episodes stays
    // silent, so it cannot be mistaken for the failed fetch, which does report.
    const Case cases[] = {
        {"the last seen episode", 200, series, "", 1},
        {"no access", 200, refused, "برای دسترسی به این بخش نیاز به اشتراک می باشد", 0},
        {"a season without episodes: nothing, no network message", 200, noEpisodes, "", 0},
        {"the fetch fails", 500, Json::object(), "اتصال اینترنت خود را بررسی نمایید", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pushed.clear();
        net().script(QStringLiteral("getonlineplay"), c.status, c.answer, 0, {}, 1);
        auto title = std::make_shared<KivorelDetailModel>(seriesTitle());
        QString message;
        awaitTask(SeenPlayHelper::continueWatchFromSeen(title, seen::Result::fromJson({{"postID", "55"}}),
                                                        [&](const QString &m) { message = m; }))
            .get();
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        // An assertion, because the checks below index the first push and must not run on an empty
        // list.
        ASSERT_EQ(int(pushed.size()), c.pushes);
        if (c.pushes) {
            EXPECT_EQ(pushed[0].first, "/player");
            EXPECT_EQ(pushed[0].second["seasonIndex"].toString(), "1");
            EXPECT_EQ(pushed[0].second["startIndex"].toLongLong(), 1);
            // The 33 comes from last_seen in the answer. The entry supplies the postID alone, and
            // that is passed on unchanged.
            EXPECT_EQ(pushed[0].second["startFrom"].toString(), "33");
            EXPECT_EQ(pushed[0].second["postID"].toString(), "55");
        }
    }
    // The caller went away while the record was fetched: nothing opens.
    pushed.clear();
    net().script(QStringLiteral("getonlineplay"), 200, series, 50, {}, 1);
    // Held by pointer so that it can be destroyed in the middle of the fetch, which a local object
    // could not.
    auto caller = std::make_unique<QObject>();
    auto pending = follow(SeenPlayHelper::continueWatchFromSeen(std::make_shared<KivorelDetailModel>(seriesTitle()),
                                                                seen::Result::fromJson({{"postID", "55"}}), {},
                                                                caller.get()));
    // Destroyed after the task has started and before its answer is awaited. The task must notice
    // this when it goes on.
    caller.reset();
    // Waits for the end of the task. Without it the list would be empty merely because nothing had
    // happened yet.
    ASSERT_TRUE(waitUntil([&] { return pending->done; }));
    EXPECT_TRUE(pushed.empty());
}

} // namespace
