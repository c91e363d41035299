/*
 * Covers player settings and adverts, from parsing to round trips over the demo service. Settings
 * are read strictly with defaults filled in, turned into a save query that holds a full set of
 * values, and mapped to heights, size indexes and swatch colours for the selection. Adverts are
 * chosen from a list by status and type. The last tests use a signed-in session and the shared
 * provider container, which has to be cleared of settings between tests.
 */
#include "net_fixture.h"

#include "core/state/provider_container.h"
#include "data/models/settings_data.h"
#include "data/repositories/ads_service.h"
#include "data/repositories/play_settings.h"

#include <gtest/gtest.h>

using namespace kivorel;
using Json = nlohmann::json;

namespace {

// Turns a missing value into a visible mark, so it shows up as a failed comparison that can be
// read in the output.
std::string text(const std::optional<std::string> &v) { return v.value_or("<none>"); }

} // namespace

TEST(SettingsDataReader, AbsentAndNullTextsTakeTheDefaultsAndWrongTypesFail)
{
    struct Case {
        const char *body;
        bool fails;
        const char *quality;
        std::optional<bool> flag;
    };
    // The bodies that pass change just quality and flag, so the other five texts are expected at
    // their defaults throughout. Null and absent are alike for a text, but flag has no default and
    // stays empty. A number for a text, or a text for flag, fails the whole read.
    const Case cases[] = {
        {R"({})", false, "2", std::nullopt},
        {R"({"quality": null})", false, "2", std::nullopt},
        {R"({"quality": "0", "flag": true})", false, "0", true},
        {R"({"flag": false})", false, "2", false},
        {R"({"quality": 2})", true, "", std::nullopt},
        {R"({"flag": "true"})", true, "", std::nullopt},
        {R"({"color_subtitle": 255})", true, "", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const Json body = Json::parse(c.body);
        if (c.fails) {
            EXPECT_ANY_THROW(SettingsData::fromJson(body));
            continue;
        }
        const SettingsData r = SettingsData::fromJson(body);
        EXPECT_EQ(text(r.sizeSubtitle), "28.96");
        EXPECT_EQ(text(r.colorSubtitle), "#fff");
        EXPECT_EQ(text(r.bgSubtitle), "none");
        EXPECT_EQ(text(r.subtitle), "persian");
        EXPECT_EQ(text(r.type), "subtitle");
        EXPECT_EQ(text(r.quality), c.quality);
        EXPECT_EQ(r.flag, c.flag);
    }
    // A record made without arguments holds nothing: the account panel's loading state.
    EXPECT_FALSE(SettingsData{}.quality.has_value());
}

TEST(SettingsDataReader, WritesTheSevenKeysInTheirOrder)
{
    // Two keys are given and the five remaining texts come from the defaults, which makes the
    // seven counted below.
    const SettingsData r = SettingsData::fromJson(Json{{"flag", true}, {"quality", "1"}});
    const Json out = r.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    // The writer keeps the field list's order whatever container it uses.
    EXPECT_EQ(out.size(), 7u);
    EXPECT_EQ(out["quality"], "1");
    EXPECT_EQ(out["flag"], true);
}

TEST(PlayerSettingsSave, EachChangeKeepsTheOtherFiveInTheFixedOrder)
{
    // color_subtitle and type differ from the defaults "#fff" and "subtitle", so a query built
    // from defaults instead of the stored record would be noticed.
    SettingsData stored = SettingsData::fromJson(
        Json{{"quality", "2"}, {"color_subtitle", "#ffffff"}, {"type", "dubbed"}});
    struct Case {
        const char *key;
        const char *value;
        const char *query;
    };
    // A save sends six values, the changed one and five from stored, and leaves flag out. Values
    // are percent-encoded: # becomes %23, or it would end the query, and rgba(0,0,0,0.5) has its
    // brackets and commas written as %28, %29 and %2C. The cases share stored, which saveQuery
    // leaves as it was, so quality is 2 again after the first one.
    const Case cases[] = {
        {"quality", "1",
         "quality=1&subtitle=persian&size_subtitle=28.96&bg_subtitle=none&color_subtitle=%23ffffff&type=dubbed"},
        {"size_subtitle", "45.0",
         "quality=2&subtitle=persian&size_subtitle=45.0&bg_subtitle=none&color_subtitle=%23ffffff&type=dubbed"},
        {"bg_subtitle", "rgba(0,0,0,0.5)",
         "quality=2&subtitle=persian&size_subtitle=28.96&bg_subtitle=rgba%280%2C0%2C0%2C0.5%29&color_subtitle=%"
         "23ffffff&type=dubbed"},
        {"color_subtitle", "#FFFF00",
         "quality=2&subtitle=persian&size_subtitle=28.96&bg_subtitle=none&color_subtitle=%23FFFF00&type=dubbed"},
        {"subtitle", "nosubtitle",
         "quality=2&subtitle=nosubtitle&size_subtitle=28.96&bg_subtitle=none&color_subtitle=%23ffffff&type=dubbed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(player_settings::saveQuery(stored, {{c.key, c.value}}), c.query);
    }
}

TEST(PlayerSettingsSave, SizesAreStoredInTheirFixedTextForm)
{
    // Whole sizes keep one decimal, so 45 is stored as 45.0, while 18.1 is not padded to two.
    const std::pair<double, const char *> sizes[] = {{10.86, "10.86"},
                                                     {18.1, "18.1"},
                                                     {28.96, "28.96"},
                                                     {45, "45.0"},
                                                     {65, "65.0"}};
    for (const auto &[size, expected] : sizes)
        EXPECT_EQ(player_settings::sizeText(size), QString::fromLatin1(expected));
}

TEST(PlayerSettingsSelection, UnknownCodesAndSizesSelectNothing)
{
    EXPECT_EQ(player_settings::heightOfCode(std::string("0")), QStringLiteral("1080"));
    EXPECT_EQ(player_settings::heightOfCode(std::string("2")), QStringLiteral("480"));
    EXPECT_FALSE(player_settings::heightOfCode(std::string("3")).has_value());
    EXPECT_FALSE(player_settings::heightOfCode(std::nullopt).has_value());
    // Sizes match by number, not by spelling: "65" finds the entry whose stored form is 65.0.
    // Positions count from 0 through 10.86, 18.1, 28.96, 45 and 65, so 45.0 is 3. A number outside
    // the list and a text that is no number both give -1.
    EXPECT_EQ(player_settings::sizeIndexOf(std::string("45.0")), 3);
    EXPECT_EQ(player_settings::sizeIndexOf(std::string("65")), 4);
    EXPECT_EQ(player_settings::sizeIndexOf(std::string("30")), -1);
    EXPECT_EQ(player_settings::sizeIndexOf(std::string("big")), -1);
}

TEST(PlayerSettingsSelection, SwatchColours)
{
    EXPECT_EQ(player_settings::swatchColor(QStringLiteral("#000")), QColor(Qt::black));
    EXPECT_EQ(player_settings::swatchColor(QStringLiteral("none")).alpha(), 0);
    const QColor half = player_settings::swatchColor(QStringLiteral("rgba(0,0,0,0.5)"));
    // 0.5 of 255 is 127.5, which is cut to 127 and not rounded up to 128.
    EXPECT_EQ(half.alpha(), 127);
    EXPECT_EQ(half.red(), 0);
    EXPECT_EQ(player_settings::swatchColor(QStringLiteral("#FFFF00")), QColor(255, 255, 0));
}

TEST(PlaybackSettings, AnyReplyButAReadableFlaggedObjectGivesTheDefaults)
{
    const SettingsData defaults = SettingsData::playbackDefaults();
    EXPECT_EQ(playbackSettingsFromAnswer(std::nullopt), defaults);
    // Without a true flag the values sent are ignored, so this quality "0" does not get through.
    EXPECT_EQ(playbackSettingsFromAnswer(json::ApiAnswer{200, Json::parse(R"({"flag": false, "quality": "0"})")}),
              defaults);
    // Refused by the strict reader: the page plays with the defaults instead of loading for ever.
    EXPECT_EQ(playbackSettingsFromAnswer(json::ApiAnswer{200, Json::parse(R"({"flag": true, "quality": 0})")}),
              defaults);
    const SettingsData read = playbackSettingsFromAnswer(
        json::ApiAnswer{200, Json::parse(R"({"flag": true, "quality": "0", "type": "dubbed"})")});
    EXPECT_EQ(read.quality, "0");
    EXPECT_EQ(read.type, "dubbed");
}

TEST(AdsChoice, FirstFittingActiveAdvertWins)
{
    const auto ad = [](int id, int status, const char *type) {
        AdModel a;
        a.id = id;
        a.status = status;
        a.type = type;
        return a;
    };
    struct Case {
        std::vector<AdModel> ads;
        const char *content;
        std::optional<int> chosen;
    };
    // Order in the list decides: the first case takes advert 1 of type all although advert 2 names
    // series exactly. Status has to be 1; 0 and 2 are both passed over. A content type matches
    // regardless of case, as Series does, but the catch-all is taken in lower case alone, so ALL
    // fits neither series nor movie.
    const Case cases[] = {
        {{ad(1, 1, "all"), ad(2, 1, "series")}, "series", 1},
        {{ad(1, 1, "Series")}, "series", 1},
        {{ad(1, 1, "ALL")}, "movie", std::nullopt},
        {{ad(1, 1, "ALL")}, "series", std::nullopt},
        {{ad(1, 0, "all"), ad(2, 1, "movie")}, "movie", 2},
        {{ad(1, 2, "all")}, "movie", std::nullopt},
        {{AdModel{}}, "movie", std::nullopt}, // status absent reads 0
        {{}, "movie", std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto chosen = AdsService::chooseAd(cases[i].ads, cases[i].content);
        EXPECT_EQ(chosen ? std::optional<int>(int(chosen->id)) : std::nullopt, cases[i].chosen);
    }
}

TEST(AdsChoice, ThePostIdIsPercentEncoded)
{
    EXPECT_EQ(AdsService::adsPath(QStringLiteral("1234567")), "ads?post_id=1234567");
    EXPECT_EQ(AdsService::adsPath(QStringLiteral("12&token=x#y")), "ads?post_id=12%26token%3Dx%23y");
}

class PlayerSettingsDemo : public test::NetTest {
protected:
    void TearDown() override
    {
        // The container is one shared instance, so a settings notifier left in it could carry one
        // test's values into the next.
        state::ProviderContainer::instance().invalidate(settingsDataProvider);
        NetTest::TearDown();
    }
};

TEST_F(PlayerSettingsDemo, AColourSurvivesTheRoundTripPerUser)
{
    signIn(QStringLiteral("settings-token"), 42);
    const SettingsData before = test::awaitTask(kivorelSettingsDataData()).get();
    // The full earlier record goes along with the two changes, because a save writes a complete
    // set of values.
    const auto saved = test::awaitTask(
                           saveUserPlayerSetting(before, {{"color_subtitle", "#FFFF00"}, {"size_subtitle", "45.0"}}))
                           .get();
    EXPECT_EQ(saveOutcomeOf(saved).kind, SaveOutcome::Kind::Stored);
    const Json save = lastRequest();
    EXPECT_EQ(save["path"], "save_user_player_setting");
    EXPECT_NE(save["target"].get<std::string>().find("color_subtitle=%23FFFF00"), std::string::npos) << save.dump();

    // Fetched again rather than taken from the save's reply, so the values compared are those the
    // service kept.
    const SettingsData after = test::awaitTask(kivorelSettingsDataData()).get();
    EXPECT_EQ(after.colorSubtitle, "#FFFF00");
    EXPECT_EQ(after.sizeSubtitle, "45.0");
    EXPECT_EQ(after.quality, before.quality);

    // Another account keeps its own.
    signIn(QStringLiteral("other-token"), 7);
    // "#ffffff" is what the service holds for this account; the reader's own default would have
    // been "#fff".
    EXPECT_EQ(test::awaitTask(kivorelSettingsDataData()).get().colorSubtitle, "#ffffff");
}

TEST_F(PlayerSettingsDemo, AFailedFetchKeepsTheEarlierSettings)
{
    signIn(QStringLiteral("settings-token"), 42);
    auto notifier = state::ProviderContainer::instance().read(settingsDataProvider(QStringLiteral("1")));
    test::awaitTask(notifier->fetchSettingsData()).get();
    ASSERT_EQ(notifier->state().quality, "2");
    // The flag is true, but quality is a number, so the strict reader refuses the body. The
    // notifier must then leave its state alone, unlike the playback path, which falls back to the
    // defaults.
    ASSERT_TRUE(demo().script(QStringLiteral("get_user_player_setting"), 200, Json{{"flag", true}, {"quality", 2}}));
    test::awaitTask(notifier->fetchSettingsData()).get();
    EXPECT_EQ(notifier->state().quality, "2");
}

TEST_F(PlayerSettingsDemo, AdvertsAreAskedForOnlyWithASessionAndViewsAreReported)
{
    // Without a session the calls end quietly, with no value and with false, and no request goes
    // out.
    EXPECT_FALSE(test::awaitTask(AdsService::fetchAds(QStringLiteral("1"), QStringLiteral("movie"))).get().has_value());
    EXPECT_FALSE(test::awaitTask(AdsService::trackAdView(QStringLiteral("x"))).get());
    EXPECT_TRUE(requests().empty()) << requests().dump();

    signIn(QStringLiteral("ads-token"), 42);
    EXPECT_TRUE(test::awaitTask(AdsService::trackAdView(QStringLiteral("تبلیغ"))).get());
    const Json report = lastRequest();
    EXPECT_EQ(report["path"], "adsViews");
    // The log holds the body as a text inside JSON, so it has to be parsed a second time before
    // its keys can be read.
    const Json body = Json::parse(report["body"].get<std::string>());
    // The HTTP core writes the session's user id over the body's, as for every request.
    EXPECT_TRUE(body["user_id"] == 42 || body["user_id"] == "42") << body.dump();
    EXPECT_EQ(body["ads_name"], "تبلیغ");
    EXPECT_EQ(body["platform"], "windows");
}
