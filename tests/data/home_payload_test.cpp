/*
 * Pins down how the start-up payload, its home widgets, the adverts and the search presets are
 * read from JSON. Most tests are tables that change one value and state whether the reader accepts
 * it or what it turns into, because the rules differ from key to key even where names match.
 * Widget arguments are followed through their JSON form into a query model. The last test works on
 * global search settings that outlive a single call, so its resets and assignments depend on their
 * order.
 */
#include "data/models/ad_model.h"
#include "data/models/home_widget_model.h"
#include "data/models/kivorel_splash_model.h"
#include "data/models/queries_model.h"
#include "data/models/search_globals.h"
#include "data/repositories/splash/app_init_provider.h"

#include <gtest/gtest.h>

using namespace kivorel;
using Json = nlohmann::json;

namespace {

// Turns a refusal into false, whether it comes from the JSON library or from the project's reader.
// Another kind of exception passes through and fails the test, so a crash of a different sort is
// not taken for a refusal.
bool reads(const Json &payload)
{
    try {
        (void)KivorelSplashModel::fromJson(payload);
        return true;
    } catch (const nlohmann::json::exception &) {
        return false;
    } catch (const kivorel::json::ReadError &) {
        return false;
    }
}

// Builds a poster the readers accept and then overwrites or adds the keys in extra. A table row
// can so differ from a good poster in one key, and a refusal is down to that key.
Json poster(Json extra = Json::object())
{
    Json p{{"postID", 1},    {"image", "i"},   {"rate", "7.5"},        {"title", "t"},      {"release", "2020"},
           {"dubbed", "on"}, {"subtitle", ""}, {"percent_like", "90"}, {"playonline", true}};
    p.update(extra);
    return p;
}

} // namespace

TEST(KivorelSplashModel, EmptyObjectLeavesEverythingEmptyAndListsAbsent)
{
    const auto m = KivorelSplashModel::fromJson(Json::object());
    EXPECT_FALSE(m.versionApp);
    EXPECT_FALSE(m.showUpdate);
    EXPECT_FALSE(m.onlineplayInterval);
    EXPECT_FALSE(m.parts);
    EXPECT_FALSE(m.homeWidgets);
    EXPECT_FALSE(m.suggestions);

    // An empty array is kept as a present list, which lets callers tell it from a key that was not
    // sent.
    const auto withParts = KivorelSplashModel::fromJson(Json{{"parts", Json::array()}});
    ASSERT_TRUE(withParts.parts);
    EXPECT_TRUE(withParts.parts->empty());
}

TEST(KivorelSplashModel, KindTable)
{
    struct Case {
        const char *what;
        Json payload;
        bool ok;
    };
    // Nested braces whose first items are strings become JSON objects, so lists are spelled out
    // with Json::array to keep a list of one object from being read differently. The same name can
    // follow different rules: a count of 12.5 passes in post_genre but not in series_genre, and in
    // parts the count has to be text. Null passes like an absent key.
    const Case cases[] = {
        {"interval as a whole number", {{"onlineplay_interval", 600}}, true},
        {"interval as text", {{"onlineplay_interval", "600"}}, false},
        {"interval as a real", {{"onlineplay_interval", 600.5}}, false},
        {"show_update as a real", {{"show_update", 1.0}}, true},
        {"show_update as text", {{"show_update", "1"}}, false},
        {"version as a number", {{"version_app", 16}}, false},
        {"years as text", {{"years_min", "1900"}}, false},
        {"null keys", {{"version_app", nullptr}, {"parts", nullptr}}, true},
        {"rate as number in animes", {{"animes", Json::array({poster({{"rate", 7.5}})})}}, false},
        {"rate as text in animes", {{"animes", Json::array({poster()})}}, true},
        {"list not an array", {{"suggestions", Json::object()}}, false},
        {"element not an object", {{"new_movies", Json::array({1})}}, false},
        {"playonline as text", {{"suggestions", Json::array({poster({{"playonline", "true"}})})}}, false},
        {"real count in post_genre", {{"post_genre", Json::array({{{"count", 12.5}}})}}, true},
        {"real count in series_genre", {{"series_genre", Json::array({{{"count", 12.5}}})}}, false},
        {"whole count in series_genre", {{"series_genre", Json::array({{{"count", 12}}})}}, true},
        {"parts count as a number", {{"parts", Json::array({{{"name", "x"}, {"count", 3}}})}}, false},
        {"parts count as text", {{"parts", Json::array({{{"name", "x"}, {"count", "3"}}})}}, true},
        {"s_args as an array", {{"home_widgets", Json::array({{{"s_args", Json::array()}}})}}, false},
        {"home widget title as number", {{"home_widgets", Json::array({{{"title", 5}}})}}, false},
        {"home widget body element not object", {{"home_widgets", Json::array({{{"body", Json::array({2})}}})}}, false},
        {"poster text key as a boolean",
         {{"home_widgets", Json::array({{{"body", Json::array({{{"plot", true}}})}}})}},
         false},
        {"s_args text key as a number", {{"home_widgets", Json::array({{{"s_args", {{"dubbing", 1}}}}})}}, false},
        {"s_args dynamic keys of any kind",
         {{"home_widgets", Json::array({{{"s_args", {{"page", true}, {"sorder", Json::array()}}}}})}},
         true},
    };
    // EXPECT keeps the loop going after a mismatch, so one run names each row that is wrong.
    for (const auto &c : cases)
        EXPECT_EQ(reads(c.payload), c.ok) << c.what;
}

TEST(KivorelSplashModel, OnlineIsIgnoredInAnimesOnly)
{
    // The same poster goes into both lists, so the different results come from the list it is read
    // for and not from its content.
    const auto m = KivorelSplashModel::fromJson(Json{{"animes", Json::array({poster({{"online", "on"}})})},
                                                     {"dubbed_movies", Json::array({poster({{"online", "on"}})})}});
    ASSERT_TRUE(m.animes && m.dubbedMovies);
    EXPECT_FALSE(m.animes->at(0).online);
    EXPECT_EQ(m.dubbedMovies->at(0).online, "on");
    // even a wrong kind under an ignored key does not matter
    EXPECT_TRUE(reads({{"animes", Json::array({poster({{"online", 5}})})}}));
}

TEST(KivorelSplashModel, NoAnswerOrNonObjectFails)
{
    // The lower limit for a usable answer is an empty object: no answer and an array both throw,
    // while {} gives a model with nothing set.
    EXPECT_THROW(kivorelSplashFromAnswer(std::nullopt), std::exception);
    EXPECT_THROW(kivorelSplashFromAnswer(kivorel::json::ApiAnswer{200, Json::array()}), kivorel::json::ReadError);
    EXPECT_NO_THROW(kivorelSplashFromAnswer(kivorel::json::ApiAnswer{200, Json::object()}));
}

TEST(HomeWidget, IsLandscapeTable)
{
    // Text counts only as a whole number, so "1" gives 1 but "1.5" gives 0. Real numbers are cut
    // towards zero, 1.9 to 1 and -1.9 to -1. A boolean is not taken as a number, so true gives 0,
    // as do null and a missing key.
    const std::pair<Json, std::int64_t> cases[] = {
        {"1", 1}, {"1.5", 0}, {"yes", 0}, {true, 0}, {Json::object(), 0}, {1.9, 1}, {-1.9, -1}, {3, 3}, {nullptr, 0},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(HomeWidget::fromJson(Json{{"isLandscape", value}}).isLandscape, expected) << value.dump();
    EXPECT_EQ(HomeWidget::fromJson(Json::object()).isLandscape, 0);
}

TEST(HomeWidget, BodyAndTextForms)
{
    const auto empty = HomeWidget::fromJson(Json{{"body", Json::array()}, {"s_args", Json::object()}});
    ASSERT_TRUE(empty.body);
    EXPECT_TRUE(empty.body->empty());
    ASSERT_TRUE(empty.sArgs);
    EXPECT_FALSE(HomeWidget::fromJson(Json::object()).body);

    // Unlike the posters in animes, widget items accept a numeric rate and turn it into text. A
    // real keeps its decimal point, so 7.0 reads "7.0" and not "7".
    const std::pair<Json, const char *> rates[] = {{7, "7"}, {7.0, "7.0"}, {"8.1", "8.1"}};
    for (const auto &[value, text] : rates) {
        const auto item = HomeWidgetBodyItem::fromJson(
            Json{{"rate", value}, {"percent_like", value}, {"postID", "12"}});
        EXPECT_EQ(item.rate, text);
        EXPECT_EQ(item.percentLike, text);
        // postID stays a JSON value in the kind it arrived in, so the text "12" is not turned into
        // a number.
        EXPECT_EQ(*item.postID, Json("12"));
    }
    EXPECT_FALSE(HomeWidgetBodyItem::fromJson(Json{{"rate", nullptr}}).rate);
}

TEST(HomeWidgetSArgs, ToJsonKeepsTenKeysInOrderAndPresetFromIt)
{
    const auto empty = HomeWidgetSArgs::fromJson(Json::object()).toJson();
    // The keys are compared as a sequence. The library's default object type sorts its keys, which
    // would put advscountry first, so toJson() has to return the kind that keeps insertion order.
    // Absent values are written as null and not left out.
    const std::vector<std::string> keys{"page",        "per_page",        "sorder",
                                        "suggestions", "search_posttype", "search_status",
                                        "advsgenre",   "advscountry",     "advscountry_not",
                                        "dubbing"};
    std::vector<std::string> got;
    for (const auto &[k, v] : empty.items()) {
        got.push_back(k);
        EXPECT_TRUE(v.is_null()) << k;
    }
    EXPECT_EQ(got, keys);

    // The outcome must be the same with and without search_status: the numbers 24 and 6 arrive as
    // text, and the fields listed below stay empty.
    for (const bool withStatus : {false, true}) {
        Json args{{"page", 2}, {"per_page", 24}, {"sorder", 6}};
        if (withStatus)
            args["search_status"] = "done";
        const auto preset = QueriesModel::fromSArgs(HomeWidgetSArgs::fromJson(args).toJson());
        EXPECT_EQ(preset.perPage, "24");
        EXPECT_EQ(preset.sorder, "6");
        EXPECT_FALSE(preset.searchPosttype || preset.advsgenre || preset.online || preset.suggestions || preset.dubbing
                     || preset.subtitle || preset.onlinePlay || preset.advscountry || preset.advscountryNot);
    }
    // Numbers are converted for per_page and sorder but refused for advsgenre, so the conversion
    // is not a general rule of fromSArgs().
    EXPECT_THROW(QueriesModel::fromSArgs(nlohmann::ordered_json{{"advsgenre", 3}}), kivorel::json::ReadError);
}

TEST(AdModel, DefaultsKindsAndDerivedFlags)
{
    const auto ad = AdModel::fromJson(Json::object());
    EXPECT_EQ(ad.id, 0);
    EXPECT_EQ(ad.type, "all");
    EXPECT_EQ(ad.platform, "tv");
    EXPECT_EQ(ad.method, "permanent");
    EXPECT_FALSE(ad.isActive());
    EXPECT_FALSE(ad.isSkippable());
    // Comparing the dumped text fixes the order of the keys as well as the default values.
    EXPECT_EQ(
        ad.toJson().dump(),
        R"({"id":0,"name":"","status":0,"skip":0,"referral":"","video":"","count":0,"type":"all","platform":"tv","views":0,"method":"permanent"})");

    // One bad element fails the whole list, even though the empty object before it is a valid
    // advert on its own.
    EXPECT_THROW(AdModel::listFromJson(Json::array({Json::object(), {{"status", "1"}}})), kivorel::json::ReadError);
    EXPECT_THROW(AdModel::listFromJson(Json::array({1})), kivorel::json::ReadError);
    const auto list = AdModel::listFromJson(Json::array({{{"status", 1}, {"skip", 2}, {"type", nullptr}}}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].isActive());
    // A skip of 2 does not make the advert skippable, so the flag is not simply "not zero". The
    // null type falls back to the default "all".
    EXPECT_FALSE(list[0].isSkippable());
    EXPECT_EQ(list[0].type, "all");
    EXPECT_TRUE(AdModel::listFromJson(Json::array()).empty());
    EXPECT_EQ(list[0].toString(), "AdModel(id: 0, name: , video: , referral: , isActive: true, isSkippable: false, "
                                  "type: all, method: permanent)");
}

TEST(SearchGlobals, ResetAndPresets)
{
    defaultYearsofmin = QStringLiteral("1950");
    defaultYearsofmax = QStringLiteral("2025");
    globalSearchNetwork = QStringLiteral("hbo");
    globalMetascore = QStringLiteral("60");
    // The reset clears the optional filters but puts the rating bounds at 0 and 10, and takes the
    // years from the two defaults set above.
    resetSearchGlobals();
    EXPECT_FALSE(globalSearchNetwork);
    EXPECT_FALSE(globalMetascore);
    EXPECT_EQ(globalMinadvsimdbrate, QStringLiteral("0"));
    EXPECT_EQ(globalMaxadvsimdbrate, QStringLiteral("10"));
    EXPECT_EQ(globalYearsofmin(), QStringLiteral("1950"));
    EXPECT_EQ(globalYearsofmax(), QStringLiteral("2025"));

    struct Case {
        std::optional<std::string> perPage;
        std::optional<int> expected;
    };
    // Text that is not a number leaves the page size unset instead of making it 0; "20" gives 20.
    for (const auto &c :
         {Case{"20", 20}, Case{"", std::nullopt}, Case{"abc", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        resetSearchGlobals();
        QueriesModel q;
        q.perPage = c.perPage;
        q.online = "0";
        q.advsgenre = "انیمیشن";
        initializeGlobalsFromQueryModel(q);
        EXPECT_EQ(globalPerPage, c.expected);
        // The model's online value is "0", yet the global becomes "1": being present is what
        // counts. The empty model further down leaves it unset.
        EXPECT_EQ(globalOnline, QStringLiteral("1"));
        EXPECT_EQ(globalAdvsgenre, QStringLiteral("انیمیشن"));
        // The reset just before had set these bounds to 0 and 10, so applying a query model is
        // what clears them.
        EXPECT_FALSE(globalMinadvsimdbrate);
        EXPECT_FALSE(globalMaxadvsimdbrate);
        EXPECT_FALSE(globalSearchNetwork || globalAgecat || globalThreeD || globalFourK);
        EXPECT_EQ(globalYearsofmin(), QStringLiteral("1950"));
    }
    resetSearchGlobals();
    initializeGlobalsFromQueryModel(QueriesModel{});
    EXPECT_FALSE(globalOnline);

    // A later default does not reach a year already read until the next reset.
    defaultYearsofmin = QStringLiteral("1960");
    // The getter was not called since the last reset, so 1950 was already fixed by the reset or
    // the preset before the default changed. Code that sets a new default has to reset afterwards
    // for it to show.
    EXPECT_EQ(globalYearsofmin(), QStringLiteral("1950"));
    resetSearchGlobals();
    EXPECT_EQ(globalYearsofmin(), QStringLiteral("1960"));
}
