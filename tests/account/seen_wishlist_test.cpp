// The seen page and the wishlist page without a window: what they send under the shared
// filters, their own page numbers, deletes in flight, the local type filter and sort,
// and the saved lists view.
#include "account_fixture.h"

#include "account/account_module.h"

#include "account/seen/list_filters.h"
#include "account/seen/seen_list_controller.h"
#include "account/wishlist/wishlist_controller.h"
#include "data/models/search_globals.h"
#include "data/repositories/paging/current_page.h"
#include "data/repositories/user/user_detail_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "data/repositories/watchlist/wishlist_notifier.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Builds a getViewsv2 answer of count entries whose ids run up from firstId as text: history(5)
// gives "1" to "5". The page total is 13 whatever the count, so tests that check totalPages() get
// it from here and not from the number of rows.
Json history(int count, int firstId = 1)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back({{"postID", std::to_string(firstId + i)},
                       {"title", "عنوان"},
                       {"current_time", "60"},
                       {"duration", "3600"},
                       {"postType", "movie"}});
    return {{"results", out}, {"totalpage", 13}};
}

// The extra fields are merged last, so a key in extra replaces the same key of the base entry.
Json wish(const std::string &id, const char *type, Json extra = Json::object())
{
    Json e = {{"postID", id}, {"type", type}, {"title", "عنوان"}};
    e.update(extra);
    return e;
}

// Tests pick these options by index, so their order matters: index 1 of search_order is the value
// "2", index 1 of advsgenre is "drama", and index 0 of metascore is "70", which reaches the
// request as minadvsimdbrate=7.
const Json kSettings = {
    {"search_order", {{{"label", "جدیدترین"}, {"value", "1"}}, {{"label", "محبوب ترین"}, {"value", "2"}}}},
    {"advsgenre", {{{"label", "اکشن"}, {"value", "action"}}, {{"label", "درام"}, {"value", "drama"}}}},
    {"metascore", {{{"label", "بالای 70"}, {"value", "70"}}, {{"label", "بالای 10"}, {"value", "10"}}}},
};

// Each test gets a new container, but the filter globals belong to the process and outlive it.
// That is why they are reset on both sides of a test.
class SeenAndWishlist : public test::FakeNetTest {
protected:
    static void SetUpTestSuite()
    {
        // The app instance is shared by the whole process, so another suite in the same run may
        // have built it already.
        if (!VelmorinApp::instance().hasBuilt())
            VelmorinApp::instance().build();
        account::install();
    }
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // Filters left by a test outside this fixture would show up as extra keys in the request
        // targets compared below.
        resetSearchGlobals();
        signIn(QStringLiteral("seen-token"));
        net().script(QStringLiteral("advancedSearchData"), 200, kSettings);
    }
    void TearDown() override
    {
        resetSearchGlobals();
        FakeNetTest::TearDown();
    }
    // Gives the page its container and sign-in state but does not open it, so a test can set up
    // page numbers and answers before the first load. The page is a local of the test body and is
    // destroyed before the fixture's container.
    template <class T>
    std::unique_ptr<T> make(bool signedIn = true)
    {
        auto t = std::make_unique<T>();
        t->setContainer(c);
        t->setIsSignedIn(signedIn);
        return t;
    }
    // Counts over the whole log of the test, saved lists included when they share the path. Tests
    // therefore note a count first and compare with that count plus the loads they expect.
    int requestsOf(const std::string &path) const
    {
        const auto log = requests();
        return int(std::count_if(log.begin(), log.end(), [&](const auto &r) { return r["path"] == path; }));
    }
    // Searches from the newest request back. With no match it returns a null Json: indexing it
    // gives null again, so a comparison with a text fails rather than crashes.
    Json lastOf(const std::string &path) const
    {
        const auto log = requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if ((*it)["path"] == path)
                return *it;
        return {};
    }
    // The target is the path with its query as sent, so comparing it checks the order of the keys
    // and the absence of others, which params cannot show. Throws a Json type error if nothing was
    // sent to that path.
    std::string lastTarget(const std::string &path) const { return lastOf(path)["target"].get<std::string>(); }
    // The page number marked in the bar, which the lists share. The seen page keeps its own number
    // in seen_list::currentPageProvider.
    int barPage() { return c.read(currentPageProvider)->state(); }
    // Goes through the sheet as a user would. Opening may not be immediate, so the pick waits for
    // it. A failed wait leaves only this helper, and the calling test carries on to its own
    // checks.
    template <class T>
    void pick(T &page, const QString &kind, int index)
    {
        page.filters()->openSheet(kind);
        ASSERT_TRUE(test::waitUntil([&] { return page.filters()->sheetOpen(); }));
        page.filters()->pickSheet(index);
    }

    // Declared before the container, so it is built first and still exists while the container is
    // destroyed.
    test::Witness witness;
    state::ProviderContainer c;
};

} // namespace

TEST(SheetPicks, ImdbDropsEveryZeroAndOpensTheTop)
{
    struct Case {
        QString value, min;
    };
    for (const Case &k : {Case{"7", "7"}, Case{"70", "7"}, Case{"10", "1"}, Case{"", ""}}) {
        resetSearchGlobals();
        // A narrower maximum is set first, so that finding 10 afterwards proves the pick wrote it.
        globalMaxadvsimdbrate = QStringLiteral("8");
        applyFilterPick(QStringLiteral("imdb"), k.value);
        EXPECT_EQ(globalMinadvsimdbrate, std::optional<QString>(k.min)) << k.value.toStdString();
        EXPECT_EQ(globalMaxadvsimdbrate, std::optional<QString>(QStringLiteral("10")));
    }
    applyFilterPick(QStringLiteral("genre"), QStringLiteral("drama"));
    EXPECT_EQ(globalAdvsgenre, std::optional<QString>(QStringLiteral("drama")));
    // Zeros go wherever they stand and however many there are: 100 becomes 1, while the words
    // around the number stay.
    EXPECT_EQ(withoutZeros(QStringLiteral("بالای 100")), QStringLiteral("بالای 1"));
    resetSearchGlobals();
}

TEST_F(SeenAndWishlist, SignedOutNeitherPageSendsAnything)
{
    auto seen = make<SeenListController>(false);
    auto wishlist = make<WishlistController>(false);
    seen->open();
    wishlist->open();
    wishlist->chooseType(WishlistController::kSavedListsType);
    seen->filters()->setDubbing(true);
    wishlist->deleteItem(QStringLiteral("5"));
    // A request that must not happen cannot be waited for, so the event loop runs for a while to
    // let a wrongly queued one show itself.
    test::spin(100ms);
    EXPECT_EQ(requests().size(), 0u) << requests().dump();
}

// Each load sends the page and the filters of the moment; a switch off leaves its key out.
TEST_F(SeenAndWishlist, SeenLoadsFollowTheFiltersAndItsOwnPage)
{
    // Every request gets the same 18 entries whatever its page, so the checks rest on what was
    // sent and not on which rows came back.
    net().serve(QStringLiteral("getViewsv2"),
                [](const Json &) { return test::FakeNetwork::jsonAnswer(200, history(18)); });
    auto seen = make<SeenListController>();
    c.read(currentPageProvider)->set(5); // left by another list
    // Both the bar and the page's own number start away from 1, so a load that trusted either
    // would send 5 or 3.
    c.read(seen_list::currentPageProvider)->set(3);
    seen->open();
    ASSERT_TRUE(test::waitUntil([&] { return !seen->loading(); }));
    EXPECT_EQ(lastOf("getViewsv2")["params"]["page"], "1") << "the first load is page 1";
    EXPECT_EQ(barPage(), 1);
    EXPECT_EQ(seen->cards()->rowCount(), 18);
    EXPECT_EQ(seen->totalPages(), 13);

    // The bar's number is set first because pageChosen() takes the page from it: 4 goes into the
    // request and is then kept as the seen page's own number.
    c.read(currentPageProvider)->set(4); // the bar's click
    seen->pageChosen();
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("getViewsv2") == 2 && !seen->loading(); }));
    EXPECT_EQ(lastOf("getViewsv2")["params"]["page"], "4");
    EXPECT_EQ(c.read(seen_list::currentPageProvider)->state(), 4);
    c.read(currentPageProvider)->set(9); // another list moved the bar
    // The page's own 4 is written back over the 9 in the bar, without waiting for a load.
    seen->shownAgain();
    EXPECT_EQ(barPage(), 4);

    // One filter action and the part of the target expected between per_page and token. The steps
    // share one page and build on each other: the 1990 typed in the third step is still in the
    // targets of the imdb and sort picks, so they cannot be reordered freely.
    struct Step {
        const char *name;
        std::function<void()> act;
        std::string tail;
    };
    const Step steps[] = {
        {"dubbing on", [&] { seen->filters()->setDubbing(true); },
         "&minadvsimdbrate=0&maxadvsimdbrate=10&yearsofmin=1900&yearsofmax=" + defaultYearsofmax.toStdString()
             + "&dubbing=yes"},
        {"dubbing off", [&] { seen->filters()->setDubbing(false); },
         "&minadvsimdbrate=0&maxadvsimdbrate=10&yearsofmin=1900&yearsofmax=" + defaultYearsofmax.toStdString()},
        {"years typed",
         [&] {
             // Typed in Persian digits, sent as 1990. The cleared maximum goes out as
             // defaultYearsofmax, and the three calls together make one load.
             seen->filters()->setYearMin(QStringLiteral("۱۹۹۰"));
             seen->filters()->setYearMax(QString());
             seen->filters()->yearsEntered();
         },
         "&minadvsimdbrate=0&maxadvsimdbrate=10&yearsofmin=1990&yearsofmax=" + defaultYearsofmax.toStdString()},
        {"imdb pick", [&] { pick(*seen, QStringLiteral("imdb"), 0); },
         "&minadvsimdbrate=7&maxadvsimdbrate=10&yearsofmin=1990&yearsofmax=" + defaultYearsofmax.toStdString()},
        {"sort pick", [&] { pick(*seen, QStringLiteral("sorder"), 1); },
         "&sorder=2&minadvsimdbrate=7&maxadvsimdbrate=10&yearsofmin=1990&yearsofmax="
             + defaultYearsofmax.toStdString()},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        // The bar is moved off page 1 before each step, otherwise the check for 1 at the end would
        // pass without any reset.
        c.read(currentPageProvider)->set(4);
        const int before = requestsOf("getViewsv2");
        s.act();
        ASSERT_TRUE(test::waitUntil([&] { return requestsOf("getViewsv2") == before + 1 && !seen->loading(); }));
        EXPECT_EQ(lastTarget("getViewsv2"), "/getViewsv2?page=1&per_page=18" + s.tail + "&token=seen-token&user_id=42");
        EXPECT_EQ(barPage(), 1) << "a filter change reloads page 1";
    }
    EXPECT_EQ(seen->filters()->yearMin(), QStringLiteral("۱۹۹۰")) << "the field keeps what was typed";
    EXPECT_FALSE(seen->filters()->sheetOpen());
}

// Each delete removes the entry of its post id when its answer comes, wherever the
// entry stands by then.
TEST_F(SeenAndWishlist, TwoDeletesInFlightRemoveTheirOwnEntries)
{
    net().script(QStringLiteral("getViewsv2"), 200, history(5), 0, {}, 1);
    // The first delete is answered after 20 ms and the second after 250 ms, so the first entry is
    // gone before the second answer arrives.
    net().script(QStringLiteral("removeFromViewList"), 200, {{"status", true}}, 20, {}, 1);
    net().script(QStringLiteral("removeFromViewList"), 200, {{"status", true}}, 250, {}, 1);
    net().script(QStringLiteral("removeFromViewList"), 200, {{"status", false}, {"message", "حذف نشد"}}, 0, {}, 1);
    auto seen = make<SeenListController>();
    seen->open();
    ASSERT_TRUE(test::waitUntil([&] { return !seen->loading() && seen->cards()->rowCount() == 5; }));
    seen->deleteItem(QStringLiteral("2"), 1);
    // Entry "4" is at index 3 when asked, but at index 2 once "2" has gone. Removing by the old
    // index would take "5" and leave 1, 3, 4.
    seen->deleteItem(QStringLiteral("4"), 3);
    ASSERT_TRUE(test::waitUntil([&] { return seen->cards()->rowCount() == 3; }, 3s));
    const auto ids = [&] {
        QStringList out;
        // Qt::UserRole is the role under which this model gives the post id.
        for (int i = 0; i < seen->cards()->rowCount(); ++i)
            out << seen->cards()->data(seen->cards()->index(i, 0), Qt::UserRole).toString();
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(seen->totalPages(), 13) << "nothing reloaded";
    EXPECT_EQ(requestsOf("getViewsv2"), 1);

    // A refusal shows its message and keeps the entry.
    seen->deleteItem(QStringLiteral("3"), 1);
    ASSERT_TRUE(test::waitUntil([&] { return witness.bars.contains(QStringLiteral("error: حذف نشد")); }));
    EXPECT_EQ(ids(), (QStringList{"1", "3", "5"}));
    // The delete carries its post id in a JSON body, not in the query, so the body has to be
    // parsed.
    EXPECT_EQ(nlohmann::json::parse(lastOf("removeFromViewList")["body"].get<std::string>())["postID"], "3");
}

TEST_F(SeenAndWishlist, AnEmptyHistoryShowsThePlaceholderNotTheLoadingView)
{
    // The delay keeps the load in flight long enough to look at the page while it is loading.
    net().script(QStringLiteral("getViewsv2"), 200, {{"results", Json::array()}}, 150, {}, 1);
    auto seen = make<SeenListController>();
    seen->open();
    ASSERT_TRUE(test::waitUntil([&] { return seen->loading(); }));
    EXPECT_TRUE(seen->showLoading());
    EXPECT_FALSE(seen->empty());
    ASSERT_TRUE(test::waitUntil([&] { return !seen->loading(); }));
    EXPECT_TRUE(seen->empty());
    EXPECT_FALSE(seen->showLoading());
}

TEST(WishlistOrder, TypeAndSortTable)
{
    const auto entry = [](const char *id, const char *type, Json extra) {
        Json e = {{"postID", id}, {"type", type}};
        e.update(extra);
        return wishlist::Results::fromJson(e);
    };
    // The rows are chosen for their edge cases: b and c share a release, a and e share both
    // scores, c has scores that are not numbers, d has numbers instead of texts and no release,
    // and e differs from a in the case of its type.
    const std::vector<wishlist::Results> page = {
        entry("a", "Movies", {{"release", "2019"}, {"percent_like", "85"}, {"rate", "7.5"}}),
        entry("b", "Series", {{"release", "2021"}, {"percent_like", "90"}, {"rate", "8"}}),
        entry("c", "Movies", {{"release", "2021"}, {"percent_like", "x"}, {"rate", "n/a"}}),
        entry("d", "Series", {{"percent_like", 90}, {"rate", 9.25}}),
        entry("e", "movies", {{"release", "2020"}, {"percent_like", "85"}, {"rate", "7.5"}}),
    };
    struct Case {
        int type;
        const char *sort;
        std::string order;
    };
    // Traced for sort "2": b and d both have 90 and stay in that order, a and e follow with 85,
    // and c counts 0, giving bdaec. Sort "3" puts d first with 9.25, then b with 8. The values
    // "all", "0" and "7" leave the server's order.
    const Case cases[] = {
        {0, "all", "abcde"}, {0, "0", "abcde"}, {0, "7", "abcde"},
        {0, "1", "bcead"}, // release text, descending; absent is the empty text, last
        {0, "2", "bdaec"}, // ties keep the server's order; "x" counts 0
        {0, "3", "dbaec"},   {0, "6", "dbaec"}, {1, "all", "ac"}, // "movies" is not "Movies"
        {2, "2", "bd"},      {1, "3", "ac"},
    };
    for (const auto &k : cases) {
        std::string got;
        // Each case starts again from the unsorted page, so no result depends on the case before
        // it. The id is optional and is read without a check, which holds because every entry
        // above has one.
        for (const auto &r : filteredAndSortedWishlist(page, k.type, QString::fromLatin1(k.sort)))
            got += *r.postID;
        EXPECT_EQ(got, k.order) << "type " << k.type << " sort " << k.sort;
    }
}

TEST_F(SeenAndWishlist, WishlistChipsSortAndServerFilters)
{
    // The wishlist and the saved lists share this path and differ by the action parameter, so
    // requestsOf() counts loads of both.
    net().serve(QStringLiteral("PrivateWatchListv2"), [](const Json &r) {
        if (r["params"].value("action", "") == "lists")
            return test::FakeNetwork::jsonAnswer(
                200, {{"results", Json::array({{{"ID", "31"}, {"title", "لیست"}, {"images", Json::array()}}})},
                      {"totalpage", 2}});
        return test::FakeNetwork::jsonAnswer(200,
                                             {{"results", Json::array({wish("1", "Series", {{"percent_like", "40"}}),
                                                                       wish("2", "Series", {{"percent_like", "90"}})})},
                                              {"count", 12},
                                              {"totalpage", 3}});
    });
    auto page = make<WishlistController>();
    c.read(currentPageProvider)->set(6);
    page->open();
    ASSERT_TRUE(test::waitUntil([&] { return !page->loading() && page->cards()->rowCount() == 2; }));
    EXPECT_EQ(page->count(), QStringLiteral("12"));
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["page"], "1");
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["per_page"], "20");

    // "فیلم" on a page of series: an empty grid under the header, not the placeholder.
    page->chooseType(1);
    EXPECT_EQ(page->cards()->rowCount(), 0);
    // The placeholder depends on the page as loaded, not on what the chip leaves of it: two series
    // are loaded though none is shown.
    EXPECT_FALSE(page->emptyPage());
    EXPECT_EQ(page->count(), QStringLiteral("12"));
    page->chooseType(2);
    ASSERT_EQ(page->cards()->rowCount(), 2);

    // A sort pick orders the page and sends nothing.
    const int loads = requestsOf("PrivateWatchListv2");
    // Index 1 is the sort "2", by percent_like, so the title with 90 moves ahead of the one with
    // 40.
    pick(*page, QStringLiteral("sorder"), 1);
    EXPECT_EQ(page->sortValue(), QStringLiteral("2"));
    EXPECT_EQ(page->shownCards()[0].postID, QStringLiteral("2"));
    test::spin(50ms);
    EXPECT_EQ(requestsOf("PrivateWatchListv2"), loads);

    // A genre pick reloads from page 1 with the genre.
    c.read(currentPageProvider)->set(2);
    page->pageChosen();
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("PrivateWatchListv2") == loads + 1 && !page->loading(); }));
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["page"], "2");
    pick(*page, QStringLiteral("genre"), 1);
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("PrivateWatchListv2") == loads + 2 && !page->loading(); }));
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["page"], "1");
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["advsgenre"], "drama");
    EXPECT_EQ(page->typeIndex(), 2) << "the chip stays";

    // The saved lists load their own page 1; back on a chip nothing is sent and the bar
    // marks the wishlist's page again.
    c.read(currentPageProvider)->set(2);
    // Page 2 again, so that the wishlist's number differs from the 1 the saved lists put in the
    // bar.
    page->pageChosen();
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("PrivateWatchListv2") == loads + 3 && !page->loading(); }));
    page->chooseType(WishlistController::kSavedListsType);
    // cards() is tested before use because it can still be null while the lists are on their way.
    ASSERT_TRUE(
        test::waitUntil([&] { return page->savedLists()->cards() && page->savedLists()->cards()->rowCount() == 1; }));
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["action"], "lists");
    EXPECT_EQ(barPage(), 1);
    page->chooseType(0);
    EXPECT_EQ(barPage(), 2);
    EXPECT_EQ(page->cards()->rowCount(), 2) << "the page loaded before";
    test::spin(50ms);
    // The four loads since the count are page 2, the genre pick, page 2 again and the saved lists.
    // Going back to the chip adds none.
    EXPECT_EQ(requestsOf("PrivateWatchListv2"), loads + 4);
}

TEST_F(SeenAndWishlist, AWishlistDeleteTakesTheTitleWhollyAndKeepsTheCount)
{
    net().script(QStringLiteral("PrivateWatchListv2"), 200,
                 {{"results", Json::array({wish("7", "Movies"), wish("8", "Series"), wish("7", "Movies")})},
                  {"count", 3}},
                 0, {}, 1);
    // The three answers are used up in this order, one for each delete: accepted, refused with a
    // message, and an array where an object is expected.
    net().script(QStringLiteral("removeFromWatchList"), 200, {{"flag", true}}, 0, {}, 1);
    net().script(QStringLiteral("removeFromWatchList"), 200, {{"flag", false}, {"message", "پیدا نشد"}}, 0, {}, 1);
    net().script(QStringLiteral("removeFromWatchList"), 200, Json::array(), 0, {}, 1);
    net().script(QStringLiteral("user"), 200, {{"userID", 42}});
    // The dashboard's summary is on screen.
    auto summary = c.watch(kivorelUserDetailDataProvider(QStringLiteral("42")));
    // The first fetch has to finish here, so that the second user request counted below can be put
    // down to the delete.
    ASSERT_TRUE(test::waitUntil([&] { return summary.state().hasValue(); }));
    auto page = make<WishlistController>();
    page->open();
    ASSERT_TRUE(test::waitUntil([&] { return !page->loading() && page->cards()->rowCount() == 3; }));
    page->deleteItem(QStringLiteral("7"));
    // Three rows become one because both entries with id 7 go on a single answer.
    ASSERT_TRUE(test::waitUntil([&] { return page->cards()->rowCount() == 1; }));
    EXPECT_EQ(page->shownCards()[0].postID, QStringLiteral("8"));
    EXPECT_EQ(page->count(), QStringLiteral("3")) << "the server's count until the next load";
    EXPECT_EQ(nlohmann::json::parse(lastOf("removeFromWatchList")["body"].get<std::string>())["postID"], "7");
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("user") == 2; })) << "the user summary is fetched anew";

    page->deleteItem(QStringLiteral("8"));
    ASSERT_TRUE(test::waitUntil([&] { return witness.bars.contains(QStringLiteral("error: پیدا نشد")); }));
    const int bars = int(witness.bars.size());
    page->deleteItem(QStringLiteral("8"));
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("removeFromWatchList") == 3; }));
    // The wait above ends once the request is logged, which can be before its answer is handled.
    // This gives a wrong message time to appear.
    test::spin(50ms);
    EXPECT_EQ(int(witness.bars.size()), bars) << "an answer that is not an object shows nothing";
    // Entry 8 survives both failed deletes, since a row goes only on an accepted answer.
    EXPECT_EQ(page->cards()->rowCount(), 1);
    EXPECT_EQ(requestsOf("PrivateWatchListv2"), 1);
}
