// The preset-query, genre and archive pages without a window: what their pickers,
// fields and tabs write and the request line each load sends.
#include "net_fixture.h"

#include "catalogue/archive/archive_page_controller.h"
#include "catalogue/genre/genre_page_controller.h"
#include "catalogue/query/query_page_controller.h"
#include "catalogue/search/paginator.h"
#include "data/models/search_globals.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kivorel;
using namespace kivorel::catalogue;
using namespace std::chrono_literals;

namespace {

// Each case starts from clean globals with the maximum at "7", so the "10" found afterwards can
// have come from the pick alone. The minimum must equal what dropTrailingZero returns for the same
// value.
TEST(PresetSheet, AnImdbPickDropsOneTrailingZeroAndSetsTheMaximum)
{
    // One zero goes, not all of them: "100" gives "10", not "1", and a lone "0" gives an empty
    // minimum. "65" has no trailing zero and passes through whole.
    const std::pair<const char *, const char *> cases[] = {{"70", "7"},
                                                           {"0", ""},
                                                           {"10", "1"},
                                                           {"100", "10"},
                                                           {"65", "65"}};
    for (const auto &[value, minimum] : cases) {
        resetSearchGlobals();
        globalMaxadvsimdbrate = QStringLiteral("7");
        EXPECT_EQ(dropTrailingZero(QLatin1String(value)), QLatin1String(minimum)) << value;
        applySheetPick(SheetOwner::Query, QStringLiteral("imdb"), QLatin1String(value));
        EXPECT_EQ(globalMinadvsimdbrate, QLatin1String(minimum)) << value;
        EXPECT_EQ(globalMaxadvsimdbrate, QStringLiteral("10")) << value;
    }
    // The globals outlive a test, and these plain tests have no fixture to clear them, so the next
    // test would otherwise start with this minimum and maximum.
    resetSearchGlobals();
}

// The same two picks run for each owner from the same seeded sort, minimum and dubbing. For the
// genre page a genre pick clears the sort and dubbing to nullopt and puts the minimum back to "0";
// the query and archive pages keep all three.
TEST(PresetSheet, AGenrePickResetsOnTheGenrePageAloneAndASortKeepsTheGenre)
{
    for (SheetOwner owner : {SheetOwner::Query, SheetOwner::Genre, SheetOwner::Archive}) {
        resetSearchGlobals();
        globalSearchOrder = QStringLiteral("4");
        globalMinadvsimdbrate = QStringLiteral("7");
        globalDubbing = QStringLiteral("yes");
        applySheetPick(owner, QStringLiteral("genre"), QStringLiteral("drama"));
        EXPECT_EQ(globalAdvsgenre, QStringLiteral("drama"));
        const bool genrePage = owner == SheetOwner::Genre;
        EXPECT_EQ(globalSearchOrder, genrePage ? std::nullopt : std::optional<QString>(QStringLiteral("4")));
        EXPECT_EQ(globalMinadvsimdbrate, genrePage ? QStringLiteral("0") : QStringLiteral("7"));
        EXPECT_EQ(globalDubbing, genrePage ? std::nullopt : std::optional<QString>(QStringLiteral("yes")));

        // This follows the genre pick on purpose: the sort must replace whatever order is left,
        // "4" or none, while "drama" stays for every owner.
        applySheetPick(owner, QStringLiteral("sorder"), QStringLiteral("2"));
        EXPECT_EQ(globalSearchOrder, QStringLiteral("2"));
        EXPECT_EQ(globalAdvsgenre, QStringLiteral("drama"));
    }
    resetSearchGlobals();
}

// yearFilter trims before it tests for emptiness, so three spaces give the default just as a null
// string does. The setters return false for text they refuse and leave the stored year as it was.
TEST(QueryPageYears, AnEmptyFieldGivesTheDefaultAndTextIsTrimmed)
{
    EXPECT_EQ(yearFilter(QString(), QStringLiteral("1900")), QStringLiteral("1900"));
    EXPECT_EQ(yearFilter(QStringLiteral("   "), QStringLiteral("2026")), QStringLiteral("2026"));
    EXPECT_EQ(yearFilter(QStringLiteral(" 1999 "), QStringLiteral("1900")), QStringLiteral("1999"));

    QueryPageController page;
    EXPECT_EQ(page.yearMin(), defaultYearsofmin);
    // A letter, a fifth digit and a sign are each refused. The last text has four digits too, but
    // they are Persian ones, which a plain QChar::isDigit test would let through; years must be in
    // ASCII digits.
    for (const char *bad : {"19a", "20245", "-1", "۱۳۹۹"}) {
        EXPECT_FALSE(page.setYearMin(QString::fromUtf8(bad))) << bad;
        EXPECT_FALSE(page.setYearMax(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(page.yearMin(), defaultYearsofmin) << "a refused text keeps nothing";
    // Empty text is accepted, unlike the bad ones above, because an emptied field stands for the
    // default year.
    EXPECT_TRUE(page.setYearMin(QString()));
    EXPECT_TRUE(page.setYearMax(QStringLiteral("2001")));
}

// ------------------------------------------------------------------ over a fake service

nlohmann::json listHits(const std::string &tag, int count)
{
    // The tag goes into every title, so a test can tell from the first row which answer a page is
    // showing: tag "p3" gives "p3-0", "p3-1" and so on. Even rows are Movies, odd ones Series.
    auto list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(
            {{"postID", 100 + i}, {"type", i % 2 ? "Series" : "Movies"}, {"title", tag + "-" + std::to_string(i)}});
    return list;
}

// Tests drive a controller, wait with one of the helpers below, then read the recorded request.
// The globals and the container are shared by all pages of a test, so the state one page leaves
// there is visible to the next.
class ListingPages : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        resetSearchGlobals();
        // The answer echoes the requested page in its titles: page=3 returns "p3-0" to "p3-5". A
        // request without a page counts as page 1.
        const auto answer = [](const nlohmann::json &request) {
            const std::string page = request["params"].value("page", "1");
            return test::FakeNetwork::jsonAnswer(200, {{"totalpage", 4}, {"results", listHits("p" + page, 6)}});
        };
        net().serve(QStringLiteral("search"), answer);
        net().serve(QStringLiteral("search_fast"), answer);
        // Tests pick from these lists by index, so their order matters: index 1 is sort "5", genre
        // "comedy" and score "100", and index 0 of the scores is "70". The IMDb sheet takes its
        // items from "metascore".
        net().serve(QStringLiteral("advancedSearchData"), [](const nlohmann::json &) {
            return test::FakeNetwork::jsonAnswer(
                200,
                {{"search_order", {{{"label", "پیشفرض"}, {"value", "0"}}, {{"label", "جدیدترین ها"}, {"value", "5"}}}},
                 {"advsgenre", {{{"label", "درام"}, {"value", "drama"}}, {{"label", "کمدی"}, {"value", "comedy"}}}},
                 {"metascore",
                  {{{"label", "بالای 70"}, {"value", "70"}}, {{"label", "بالای 100"}, {"value", "100"}}}}});
        });
    }
    void TearDown() override
    {
        resetSearchGlobals();
        FakeNetTest::TearDown();
    }

    template <class P>
    std::unique_ptr<P> make()
    {
        auto p = std::make_unique<P>();
        p->setContainer(c);
        return p;
    }
    // Not loading is too weak a sign by itself, so this also asks for a recorded search and at
    // least one row. The results pointer is tested before its rows are counted.
    bool settled(ListingController &p)
    {
        return test::waitUntil(
            [&] { return !p.loading() && !searches().empty() && p.results() && p.results()->rowCount() > 0; });
    }
    // Leaves out other requests, such as the one for the sheet options, so opening a sheet does
    // not shift the counts and indexes the tests use.
    std::vector<nlohmann::json> searches() const
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : requests())
            if (r["path"] == "search" || r["path"] == "search_fast")
                out.push_back(r);
        return out;
    }
    // Gives an empty string when nothing was sent, so a failed expectation shows up instead of
    // back() being called on an empty vector.
    std::string lastTarget() const
    {
        return searches().empty() ? std::string() : searches().back()["target"].get<std::string>();
    }
    nlohmann::json lastParams() const { return searches().empty() ? nlohmann::json() : searches().back()["params"]; }
    // Waits for the n-th search to be answered and shown.
    bool searched(ListingController &p, std::size_t n)
    {
        // n is the running total over all pages of the test, not the number since the last wait. A
        // total already reached passes as soon as the page is idle, hence the ++n in the longer
        // tests.
        return test::waitUntil([&] { return searches().size() >= n && !p.loading(); });
    }
    // Waits until the sheet reports itself open, which must come before a test reads its items or
    // picks one by index.
    bool sheetOpened(ListingController &p, const QString &kind)
    {
        p.openSheet(kind);
        return test::waitUntil([&] { return p.sheetOpen(); });
    }

    // As a fixture member it outlives the pages, which are locals of the test bodies.
    state::ProviderContainer c;
};

TEST_F(ListingPages, QueryPageSendsEachPresetWithItsNamedValuesButNoPageSize)
{
    // target is a fragment the request line must contain; an empty one matches any line.
    struct Case {
        const char *name;
        QueriesModel preset;
        const char *target;
    };
    // A preset leaves the IMDb bounds off.
    const std::string tail = "&yearsofmin=" + defaultYearsofmin.toStdString()
                             + "&yearsofmax=" + defaultYearsofmax.toStdString();
    // The last preset asks for 24 per page, yet the expected head below still says 18: that is the
    // proof that a preset's page size is not sent. Its excluded country is compared through the
    // parsed parameters instead.
    const Case cases[] = {
        {"films", {.searchPosttype = "movie", .sorder = "1"}, "&search_posttype=movie"},
        {"suggested", {.sorder = "7", .suggestions = "1", .onlinePlay = "1"}, "&suggestions=1&online_play=1"},
        {"online", {.sorder = "1", .online = "1"}, "&online=1"},
        {"without japan", {.perPage = "24", .advscountryNot = "ژاپن", .sorder = "6"}, ""},
    };
    for (const auto &cs : cases) {
        // The reset has to come before the preset is applied. It removes what the previous case
        // set, such as suggestions=1, and after the preset it would wipe the new values as well.
        resetSearchGlobals();
        initializeGlobalsFromQueryModel(cs.preset);
        auto page = make<QueryPageController>();
        page->setTitle(QString::fromUtf8(cs.name));
        net().reset();
        page->open();
        ASSERT_TRUE(searched(*page, 1)) << cs.name;
        const std::string target = lastTarget();
        const std::string sorder = "&sorder=" + *cs.preset.sorder;
        // The search text is sent even when empty, and the sort follows it directly. rfind with
        // position 0 matches at the very start or not at all, so this is a prefix test.
        const std::string head = "/search?page=1&per_page=18&txt=" + sorder;
        EXPECT_EQ(target.rfind(head, 0), 0u) << cs.name << ": " << target;
        EXPECT_NE(target.find(tail), std::string::npos) << cs.name << ": " << target;
        // Both bound parameters end in "imdbrate", so one search rules out the minimum and the
        // maximum together.
        EXPECT_EQ(target.find("imdbrate"), std::string::npos) << cs.name << ": " << target;
        EXPECT_NE(target.find(cs.target), std::string::npos) << cs.name << ": " << target;
        EXPECT_EQ(lastParams().value("advscountry_not", ""), cs.preset.advscountryNot.value_or("")) << cs.name;
    }
}

TEST_F(ListingPages, QueryPageYearsSwitchesAndPicksAllReturnToPageOne)
{
    auto page = make<QueryPageController>();
    page->setTitle(QStringLiteral("فیلم ها"));
    page->open();
    ASSERT_TRUE(searched(*page, 1));

    // Years: an emptied field sends the default.
    ASSERT_TRUE(page->setYearMin(QString()));
    ASSERT_TRUE(page->setYearMax(QStringLiteral("1999")));
    // Moving to page 3 first makes the later "1" meaningful. Passing true to
    // onReturnFromSearchOptions starts over at page 1; false, used at the end of this test, keeps
    // the current page.
    c.read(currentPageProvider)->set(3);
    page->onReturnFromSearchOptions(true);
    ASSERT_TRUE(searched(*page, 2));
    EXPECT_EQ(lastParams().value("yearsofmin", ""), defaultYearsofmin.toStdString());
    EXPECT_EQ(lastParams().value("yearsofmax", ""), "1999");
    EXPECT_EQ(lastParams().value("page", ""), "1");

    // Switches: "yes" on, none off; each reloads page 1.
    const std::pair<const char *, std::optional<QString> *> switches[] = {{"dubbing", &globalDubbing},
                                                                          {"subtitle", &globalSubtitle}};
    // Two searches have gone out so far. Each toggle adds one, so the loop ends at six.
    std::size_t n = 2;
    for (const auto &[key, global] : switches) {
        c.read(currentPageProvider)->set(2);
        page->toggle(QLatin1String(key));
        EXPECT_EQ(*global, QStringLiteral("yes")) << key;
        ASSERT_TRUE(searched(*page, ++n));
        EXPECT_EQ(lastParams().value(key, ""), "yes");
        EXPECT_EQ(lastParams().value("page", ""), "1");
        page->toggle(QLatin1String(key));
        EXPECT_EQ(*global, std::nullopt) << key;
        ASSERT_TRUE(searched(*page, ++n));
        // Off means the parameter is absent, not sent empty.
        EXPECT_FALSE(lastParams().contains(key)) << key;
    }

    // The IMDb sheet shows "70" as "7" and writes it so.
    ASSERT_TRUE(sheetOpened(*page, QStringLiteral("imdb")));
    EXPECT_EQ(page->sheetItems().at(0).toMap().value("label").toString(), QStringLiteral("بالای 7"));
    EXPECT_EQ(page->sheetItems().at(1).toMap().value("label").toString(), QStringLiteral("بالای 10"));
    // Index 1 is "100", which loses one zero and is sent as minimum "10", equal to the maximum
    // every IMDb pick sets.
    page->pickSheet(1);
    EXPECT_FALSE(page->sheetOpen());
    ASSERT_TRUE(searched(*page, ++n));
    EXPECT_EQ(lastParams().value("minadvsimdbrate", ""), "10");
    EXPECT_EQ(lastParams().value("maxadvsimdbrate", ""), "10");

    // The paginator keeps its page.
    c.read(currentPageProvider)->set(4);
    page->onReturnFromSearchOptions(false);
    ASSERT_TRUE(searched(*page, ++n));
    EXPECT_EQ(lastParams().value("page", ""), "4");
}

// Both pages carry the same title, so lists kept by title alone would collide. The lower page is
// moved to page 3 first, which gives its rows titles that can be recognised after the upper page
// has loaded.
TEST_F(ListingPages, TwoQueryPagesOfOneTitleKeepTheirOwnLists)
{
    auto lower = make<QueryPageController>();
    lower->setTitle(QStringLiteral("دوبله"));
    lower->open();
    ASSERT_TRUE(settled(*lower));
    c.read(currentPageProvider)->set(3);
    lower->onReturnFromSearchOptions(false);
    ASSERT_TRUE(searched(*lower, 2));
    ASSERT_TRUE(test::waitUntil([&] { return lower->results()->rowCount() == 6; }));

    auto upper = make<QueryPageController>();
    upper->setTitle(QStringLiteral("دوبله"));
    upper->open();
    ASSERT_TRUE(searched(*upper, 3));
    EXPECT_EQ(lower->itemAt(0).value<search::Results>().title, "p3-0") << "opening the upper page left it alone";
}

TEST_F(ListingPages, GenrePageOpensOverDirtyGlobalsWithTheGenreAloneAndKeepsItsCategory)
{
    // Everything set here must be gone or replaced once the page opens: sort, dubbing and country
    // vanish, the year returns to its default, the type becomes the category and page 5 becomes 1.
    globalSearchOrder = QStringLiteral("4");
    globalDubbing = QStringLiteral("yes");
    globalAdvscountry = QStringLiteral("iran");
    globalYearsofmin() = QStringLiteral("1990");
    globalSearchPosttype = QStringLiteral("movie");
    c.read(currentPageProvider)->set(5);

    auto page = make<GenrePageController>();
    page->setGenre(QStringLiteral("درام"));
    page->setCategory(QStringLiteral("serie"));
    EXPECT_TRUE(page->loading()) << "the first load shows the placeholder";
    page->open();
    ASSERT_TRUE(searched(*page, 1));
    EXPECT_EQ(page->title(), QStringLiteral("درام"));
    // The whole line is compared, so any leftover filter would fail the test. Unlike a query
    // preset, this page does send the IMDb bounds, as 0 and 10.
    EXPECT_EQ(lastTarget(), "/search?page=1&per_page=18&minadvsimdbrate=0&maxadvsimdbrate=10&yearsofmin="
                                + defaultYearsofmin.toStdString() + "&yearsofmax=" + defaultYearsofmax.toStdString()
                                + "&search_posttype=serie&advsgenre=%D8%AF%D8%B1%D8%A7%D9%85");
    EXPECT_EQ(c.read(currentPageProvider)->state(), 1);

    // A sort pick keeps the genre and the category.
    ASSERT_TRUE(sheetOpened(*page, QStringLiteral("sorder")));
    page->pickSheet(1);
    ASSERT_TRUE(searched(*page, 2));
    EXPECT_EQ(lastParams().value("sorder", ""), "5");
    EXPECT_EQ(lastParams().value("advsgenre", ""), "درام");
    EXPECT_EQ(lastParams().value("search_posttype", ""), "serie");

    // An IMDb minimum, then a genre: the genre drops both.
    ASSERT_TRUE(sheetOpened(*page, QStringLiteral("imdb")));
    // Index 0 is "70", so the minimum becomes "7"; the genre pick that follows must bring it back
    // to "0" and also drop the sort "5" picked earlier.
    page->pickSheet(0);
    ASSERT_TRUE(searched(*page, 3));
    ASSERT_TRUE(sheetOpened(*page, QStringLiteral("genre")));
    page->pickSheet(1);
    ASSERT_TRUE(searched(*page, 4));
    EXPECT_EQ(page->title(), QStringLiteral("کمدی")) << "the sheet's label, not its value";
    EXPECT_FALSE(lastParams().contains("sorder"));
    EXPECT_EQ(lastParams().value("minadvsimdbrate", ""), "0");
    EXPECT_EQ(lastParams().value("advsgenre", ""), "comedy");

    // "حذف تمام فیلتر ها": no genre, no title, still the category.
    page->removeAllFilters();
    ASSERT_TRUE(searched(*page, 5));
    EXPECT_EQ(page->title(), QString());
    EXPECT_FALSE(lastParams().contains("advsgenre"));
    EXPECT_EQ(lastParams().value("search_posttype", ""), "serie");
}

TEST_F(ListingPages, ArchiveTabsSendTheirPresetsAndATabChangeDropsTheEarlierPicks)
{
    // japan marks the rows whose country is checked inside the loop. The last three tabs have
    // countries of their own, checked after it.
    struct Tab {
        const char *posttype, *sorder, *extra;
        bool japan;
    };
    const std::string perPage18 = "/search?page=1&per_page=18&";
    const Tab tabs[] = {
        {"movie", "1", "", false},
        {"serie", "1", "", false},
        {"movie", "1", "&dubbing=yes", false},
        {"serie", "1", "&dubbing=yes", false},
        {"movie", "6", "&advsgenre=%D8%A7%D9%86%DB%8C%D9%85%DB%8C%D8%B4%D9%86", true},
        {"serie", "1", "&advsgenre=%D8%A7%D9%86%DB%8C%D9%85%DB%8C%D8%B4%D9%86", true},
        {"movie", "1", "", false},
        {"serie", "5", "", false},
        {"serie", "1", "", false},
    };
    // A leftover sort from elsewhere: tab 0 must still send its own "1".
    globalSearchOrder = QStringLiteral("3");
    auto page = make<ArchivePageController>();
    EXPECT_EQ(page->tabs().size(), 9);
    page->open();
    std::size_t n = 0;
    for (int i = 0; i < 9; ++i) {
        // open() has already loaded tab 0, so selecting starts with tab 1. The checks after
        // selectTab run before any waiting, so they see the state it leaves at once, not the one
        // after the answer.
        if (i > 0) {
            c.read(currentPageProvider)->set(4);
            page->selectTab(i);
            EXPECT_TRUE(page->loading());
            EXPECT_EQ(page->results()->rowCount(), 0) << "the earlier tab's results are gone at once";
            EXPECT_EQ(c.read(currentPageProvider)->state(), 1);
        }
        ASSERT_TRUE(searched(*page, ++n)) << i;
        const std::string target = lastTarget();
        const auto params = lastParams();
        EXPECT_EQ(target.rfind(i == 4 ? "/search?page=1&per_page=24&" : perPage18, 0), 0u) << i << ": " << target;
        EXPECT_EQ(params.value("search_posttype", ""), tabs[i].posttype) << i;
        EXPECT_EQ(params.value("sorder", ""), tabs[i].sorder) << i;
        EXPECT_NE(target.find(tabs[i].extra), std::string::npos) << i << ": " << target;
        EXPECT_FALSE(params.contains("txt")) << i;
        // Tab 4 excludes the country that tab 5 asks for, so the same value is looked up under a
        // different parameter.
        const std::string country = i == 4 ? "advscountry_not" : "advscountry";
        if (tabs[i].japan) {
            EXPECT_EQ(params.value(country, ""), "ژاپن") << i;
        }
    }
    EXPECT_EQ(lastParams().value("advscountry", ""), "ترکیه");
    // Each round of the loop sent one search, so the index into searches() is the tab number.
    // lastParams() just above therefore belongs to tab 8.
    EXPECT_NE(searches()[4]["target"].get<std::string>().find("&advscountry_not=%DA%98%D8%A7%D9%BE%D9%86"),
              std::string::npos);
    EXPECT_EQ(searches()[7]["params"].value("advscountry", ""), "کره");
    EXPECT_EQ(searches()[6]["params"].value("advscountry", ""), "هند");

    // A sort on tab 0 is gone after tab 1 and back.
    page->selectTab(0);
    ASSERT_TRUE(searched(*page, ++n));
    ASSERT_TRUE(sheetOpened(*page, QStringLiteral("sorder")));
    page->pickSheet(1);
    ASSERT_TRUE(searched(*page, ++n));
    EXPECT_EQ(lastParams().value("sorder", ""), "5");
    page->selectTab(1);
    ASSERT_TRUE(searched(*page, ++n));
    page->selectTab(0);
    ASSERT_TRUE(searched(*page, ++n));
    EXPECT_EQ(lastParams().value("sorder", ""), "1");
    EXPECT_EQ(page->currentTab(), 0);
}

TEST_F(ListingPages, ALaterLoadWinsAndAClosedPageIgnoresItsAnswer)
{
    auto page = make<ArchivePageController>();
    page->open();
    ASSERT_TRUE(settled(*page));
    // Tab 1 answers slowly, tab 2 at once: only tab 2's list shows.
    net().serve(QStringLiteral("search"), [](const nlohmann::json &request) {
        const bool slow = request["params"].value("dubbing", "") != "yes";
        return test::FakeNetwork::jsonAnswer(200, {{"totalpage", 2}, {"results", listHits(slow ? "slow" : "fast", 3)}},
                                             slow ? 300 : 10);
    });
    page->selectTab(1);
    page->selectTab(2);
    ASSERT_TRUE(test::waitUntil([&] { return !page->loading(); }));
    // Waits past the 300 ms of the slow answer; without this the check would run before that
    // answer had a chance to replace the list.
    test::spin(400ms);
    EXPECT_EQ(page->itemAt(0).value<search::Results>().title, "fast-0");

    page->selectTab(1);
    // The key is copied while the page still exists, since it is needed to look up the list after
    // the page is destroyed. The page goes while its slow answer is pending, and the wait lets
    // that answer arrive: it must not bring the list back.
    const auto key = page->key();
    page.reset();
    test::spin(400ms);
    EXPECT_FALSE(c.contains(search::searchProvider(key))) << "the page's list went with it";
}

} // namespace
