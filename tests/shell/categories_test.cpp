// The categories menu without a window: the payload it reads, the slug dispatch
// with its presets in the global search filters, the genres and the open flag.
#include "net_fixture.h"

#include "core/state/screens.h"
#include "data/models/search_globals.h"
#include "data/repositories/splash/app_init_provider.h"
#include "shell/categories/categories_menu.h"
#include "shell/landing/landing_controller.h"
#include "shell/shell_module.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::shell;

namespace {

// The filters a preset may touch, plus two it must clear.
struct Filters {
    // An empty optional means the filter is not set. The snapshot and the expected values fill
    // these fields by position, and all nine share one type, so a new order here must be carried
    // into now() and each Filters literal, or values land in the wrong fields and still compile.
    std::optional<QString> order, posttype, advsgenre, suggestions, onlinePlay, online, dubbing, quality, minImdb;
    friend bool operator==(const Filters &, const Filters &) = default;

    // Reads the globals in the order of the fields above; quality comes from globalAdvsqulity and
    // minImdb from globalMinadvsimdbrate.
    static Filters now()
    {
        return {globalSearchOrder, globalSearchPosttype, globalAdvsgenre,  globalSuggestions,    globalOnlinePlay,
                globalOnline,      globalDubbing,        globalAdvsqulity, globalMinadvsimdbrate};
    }
    // Writes the empty values too, so a filter set by an earlier tap is unset again rather than
    // kept.
    void apply() const
    {
        globalSearchOrder = order;
        globalSearchPosttype = posttype;
        globalAdvsgenre = advsgenre;
        globalSuggestions = suggestions;
        globalOnlinePlay = onlinePlay;
        globalOnline = online;
        globalDubbing = dubbing;
        globalAdvsqulity = quality;
        globalMinadvsimdbrate = minImdb;
    }
};

// GoogleTest prints a failed comparison of Filters through this operator; "-" keeps an unset
// filter apart from one set to empty text.
std::ostream &operator<<(std::ostream &os, const Filters &f)
{
    for (const auto &v :
         {f.order, f.posttype, f.advsgenre, f.suggestions, f.onlinePlay, f.online, f.dubbing, f.quality, f.minImdb})
        os << (v ? v->toStdString() : "-") << ' ';
    return os;
}

// The provider container and the search globals belong to the process and outlive a test, so the
// screen stack and the open flag are put back before each test and the globals after it.
class Categories : public test::NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        shell::registerPages();
        screens().clearAllAndGoToHome();
        state::ProviderContainer::instance().read(showCategoriesWidgetProvider)->set(false);
    }
    void TearDown() override
    {
        resetSearchGlobals();
        NetTest::TearDown();
    }

    // The payload as the splash screen leaves it: loaded once through its provider.
    static void loadPayload(int status, const nlohmann::json &body)
    {
        // The answer has to be scripted before the provider is invalidated, since the reload would
        // otherwise meet the old one. ASSERT macros return from the function they stand in, so
        // this helper must stay void.
        ASSERT_TRUE(demo().script("splash", status, body));
        auto &c = state::ProviderContainer::instance();
        c.invalidate(kivorelSplashDataProvider);
        // Each poll reads the provider afresh. The wait also ends when loading has failed, which
        // lets a test look at the error state.
        ASSERT_TRUE(test::waitUntil([&] { return !c.read(kivorelSplashDataProvider).isLoading(); }));
    }
    static int splashRequests()
    {
        int n = 0;
        // A request without a path counts as an empty one; the comparison adds 1 for a match and 0
        // otherwise.
        for (const auto &r : demo().requests())
            n += r.value("path", std::string()).find("splash") != std::string::npos;
        return n;
    }
    static ScreensNotifier &screens() { return *state::ProviderContainer::instance().read(screensProvider); }
    // The shell's categories flag, which the panel's taps close.
    static state::ValueNotifier<bool> &openFlag()
    {
        return *state::ProviderContainer::instance().read(showCategoriesWidgetProvider);
    }
    // back() needs a stack that is not empty, which holds because SetUp has gone to the home page.
    static QString topRoute() { return screens().state().back().name; }
};

TEST_F(Categories, EverySlugOpensItsPageAndLoadsItsPreset)
{
    // Old values that a preset has to replace or unset. "all-movie" must turn "3" into "1" and
    // "serie" into "movie", and drop the genre, dubbing, quality and rating; one it forgot would
    // still show here.
    const Filters before{"3", "serie", "اکشن", std::nullopt, std::nullopt, std::nullopt, "yes", "1080p", "5"};
    const std::optional<QString> none;
    struct Case {
        std::optional<const char *> slug; // none: the entry has no "slug"
        QString route;
        QVariantMap args;
        std::optional<Filters> after; // none: the filters stay as they were
    };
    // Every part carries this name, so a page with this title took it from the entry, while a
    // preset's title is its own fixed text.
    const QString title = QStringLiteral("کودک");
    // A row's position is also its entry's index in the menu. The last four rows match no known
    // slug and fall back to the query page under the entry's name; "All-Movie" is among them
    // because the match is case-sensitive.
    const std::vector<Case> cases = {
        {"all-movie",
         "/query",
         {{"title", "فیـــلم ها"}},
         Filters{"1", "movie", none, none, none, none, none, none, none}},
        {"series", "/query", {{"title", "سریال"}}, Filters{"1", "serie", none, none, none, none, none, none, none}},
        {"animation",
         "/query",
         {{"title", "انیمیشن ها"}},
         Filters{"1", none, "انیمیشن", none, none, none, none, none, none}},
        {"documentary",
         "/query",
         {{"title", "مستند"}},
         Filters{"1", none, "مستند", none, none, none, none, none, none}},
        {"cast", "/casts", {}, std::nullopt},
        {"suggested", "/query", {{"title", "پیشنهادی"}}, Filters{"7", none, none, "1", "1", none, none, none, none}},
        {"streams", "/query", {{"title", "پخش آنلاین"}}, Filters{"1", none, none, none, none, "1", none, none, none}},
        {"dubbed", "/query", {{"title", "دوبله"}}, Filters{"6", "movie", none, none, none, none, "yes", none, none}},
        {"top250", "/bests", {{"action", "topmovies"}}, std::nullopt},
        {"toptv", "/bests", {{"action", "topseries"}}, std::nullopt},
        {"kids", "/query", {{"title", title}}, std::nullopt},
        {"All-Movie", "/query", {{"title", title}}, std::nullopt},
        {"", "/query", {{"title", title}}, std::nullopt},
        {std::nullopt, "/query", {{"title", title}}, std::nullopt},
    };
    nlohmann::json parts = nlohmann::json::array();
    // An entry without a slug gets no key at all, which is a different input from the empty slug
    // in the row before it.
    for (const auto &c : cases) {
        // The count is text here because a number in this list fails the whole payload, as a later
        // test shows.
        nlohmann::json part{{"name", title.toStdString()}, {"count", "12"}};
        if (c.slug)
            part["slug"] = *c.slug;
        parts.push_back(part);
    }
    loadPayload(200, {{"parts", parts}});
    CategoriesMenuState menu;
    ASSERT_EQ(menu.payloadState(), CategoriesMenuState::Ready);
    // The loop taps by case index, so a dropped entry would pair the later cases with the wrong
    // slugs.
    ASSERT_EQ(menu.entries().size(), qsizetype(cases.size()));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto &c = cases[i];
        const std::string name = c.slug ? std::string(*c.slug) : "(no slug)";
        // A tap leaves its filters behind, so the starting values are written again for each case.
        before.apply();
        // Opened first, so that the tap has something to close.
        openFlag().set(true);
        // Taken anew each time, because the pages opened by earlier cases stay on the stack.
        const int depth = screens().lenghtOfScreens();
        menu.tapEntry(int(i));
        EXPECT_FALSE(openFlag().state()) << name;
        EXPECT_EQ(screens().lenghtOfScreens(), depth + 1) << name << ": pushed on top, nothing cleared";
        EXPECT_EQ(topRoute(), c.route) << name;
        const auto slug = c.slug ? std::optional<std::string>(*c.slug) : std::nullopt;
        // The arguments are compared on an action built directly from the slug and title; on the
        // stack itself only the route is checked.
        EXPECT_EQ(categoryActionFor(slug, title).args, c.args) << name;
        // A case without a preset is compared with the starting values: after "top250" the order
        // must still be "3".
        EXPECT_EQ(Filters::now(), c.after.value_or(before)) << name;
    }
    // The reset brings the years back to their defaults before the preset.
    globalYearsofmin() = QStringLiteral("1999");
    // Entry 0 is "all-movie", which has a preset. The years are not part of Filters, so they are
    // checked on their own.
    menu.tapEntry(0);
    EXPECT_EQ(globalYearsofmin(), defaultYearsofmin);
    EXPECT_FALSE(globalMaxadvsimdbrate) << "the preset clears the rating range";
}

TEST_F(Categories, ReadsTheLoadedPayloadWithoutAskingAgain)
{
    // Whole and partial records are mixed: a part without a slug, one without a name, an empty
    // count, and genres whose taxonomy does not fit the list they are in.
    loadPayload(200, nlohmann::json::parse(R"({
        "parts": [{"name": "فیلم", "slug": "all-movie", "count": "12"}, {"name": "سریال", "count": ""}, {"slug": "x"}],
        "series_genre": [{"name": "درام", "count": 4, "taxonomy": "seriegenre"},
                         {"name": "کمدی", "count": 2, "taxonomy": "genre"}],
        "post_genre": [{"name": "اکشن", "count": 9.5, "taxonomy": "genre"}, {"count": 1, "taxonomy": "seriegenre"}]})"));
    // Counted after the load, so a request made by the menu itself would raise the number.
    const int asked = splashRequests();
    CategoriesMenuState menu;
    EXPECT_EQ(splashRequests(), asked);
    ASSERT_EQ(menu.payloadState(), CategoriesMenuState::Ready);

    const auto entries = menu.entries();
    ASSERT_EQ(entries.size(), 3);
    // The count "12" becomes " (12)" with its leading space, while an empty or missing count gives
    // no text and a missing name gives an empty title.
    const struct {
        QString title, countText;
    } shown[] = {{"فیلم", " (12)"}, {"سریال", ""}, {"", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].toMap()["title"], shown[i].title) << i;
        EXPECT_EQ(entries[i].toMap()["countText"], shown[i].countText) << i;
    }
    // Genre counts are JSON numbers, unlike those of the parts: 4 is shown without decimals and
    // 9.5 keeps its own.
    EXPECT_EQ(menu.seriesGenres()[0].toMap()["countText"], " (4)");
    EXPECT_EQ(menu.filmGenres()[0].toMap()["countText"], " (9.5)");

    // The genre page's category follows the genre's own taxonomy, not its grid.
    const struct {
        // True taps in the series_genre grid, false in post_genre. The second row sits in the
        // series grid, yet its taxonomy "genre" makes the category "movie".
        bool series;
        int index;
        QVariantMap args;
    } genres[] = {
        {true, 0, {{"genreSlug", "درام"}, {"genreCategory", "serie"}}},
        {true, 1, {{"genreSlug", "کمدی"}, {"genreCategory", "movie"}}},
        {false, 0, {{"genreSlug", "اکشن"}, {"genreCategory", "movie"}}},
        {false, 1, {{"genreSlug", ""}, {"genreCategory", "serie"}}},
    };
    // A marker value: it must still be there after all four taps.
    globalSearchOrder = QStringLiteral("3");
    for (const auto &g : genres) {
        openFlag().set(true);
        menu.tapGenre(g.series, g.index);
        EXPECT_FALSE(openFlag().state());
        EXPECT_EQ(topRoute(), "/genre-details");
        const QVariantMap tile = (g.series ? menu.seriesGenres() : menu.filmGenres())[g.index].toMap();
        EXPECT_EQ(genreActionFor(tile["name"].toString(), tile["taxonomy"].toString()).args, g.args);
    }
    EXPECT_EQ(globalSearchOrder, "3") << "the genre page resets the filters itself";
}

TEST_F(Categories, AnAbsentListOrAFailedPayloadShowsNothingToTap)
{
    // Absent and empty lists are both Ready, just with nothing in them. A single part with a
    // numeric count turns the whole payload into an Error.
    const struct {
        const char *name;
        int status;
        nlohmann::json body;
        int state;
    } cases[] = {
        {"no lists", 200, nlohmann::json::object(), CategoriesMenuState::Ready},
        {"empty lists", 200, {{"parts", nlohmann::json::array()}}, CategoriesMenuState::Ready},
        {"server error", 500, nlohmann::json::object(), CategoriesMenuState::Error},
        {"count of the wrong kind", 200, {{"parts", {{{"name", "x"}, {"count", 3}}}}}, CategoriesMenuState::Error},
    };
    for (const auto &c : cases) {
        loadPayload(c.status, c.body);
        CategoriesMenuState menu;
        EXPECT_EQ(menu.payloadState(), c.state) << c.name;
        EXPECT_TRUE(menu.entries().isEmpty()) << c.name;
        EXPECT_TRUE(menu.seriesGenres().isEmpty()) << c.name;
        EXPECT_TRUE(menu.filmGenres().isEmpty()) << c.name;
        // Index 0 does not exist in an empty list, so both taps must be ignored and the depth must
        // stay the same.
        const int depth = screens().lenghtOfScreens();
        menu.tapEntry(0);
        menu.tapGenre(false, 0);
        EXPECT_EQ(screens().lenghtOfScreens(), depth) << c.name;
        ASSERT_TRUE(demo().reset());
    }
}

TEST_F(Categories, TheShellFlagOpensAndClosesThePanelAndTheKindIsKept)
{
    loadPayload(200, nlohmann::json::object());
    LandingController shell;
    CategoriesMenuState menu;
    // What QML was told last: a step that forgets to notify leaves a stale value.
    bool told = false;
    // The handler reads the flag while the signal is being sent, so the new value has to be stored
    // before the signal goes out.
    QObject::connect(&shell, &LandingController::flagsChanged, [&] { told = shell.showCategories(); });

    shell.toggleCategories();
    EXPECT_TRUE(shell.showCategories());
    EXPECT_TRUE(told);
    shell.toggleCategories();
    EXPECT_FALSE(told);
    shell.setShowCategories(true);
    EXPECT_TRUE(told);
    shell.tapOutside();
    EXPECT_FALSE(shell.showCategories());
    EXPECT_FALSE(told);

    EXPECT_EQ(menu.selectedCategoryIndex(), 0);
    shell.setShowCategories(true);
    menu.selectKind(2);
    EXPECT_TRUE(shell.showCategories()) << "a kind button does not close the panel";
    // Both 3 and -1 are out of range and are ignored, so the selection stays at 2, even after the
    // panel is closed and opened again.
    menu.selectKind(3);
    menu.selectKind(-1);
    shell.setShowCategories(false);
    shell.setShowCategories(true);
    EXPECT_EQ(menu.selectedCategoryIndex(), 2);
}

} // namespace
