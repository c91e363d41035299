// The search page's data path without a window: the paginator, the filter
// writers of the page and the dialog, and the requests the page sends.
#include "net_fixture.h"

#include "catalogue/search/paginator.h"
#include "catalogue/search/search_filters.h"
#include "catalogue/search/search_options.h"
#include "catalogue/search/search_page_controller.h"
#include "data/models/search_globals.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace kivorel;
using namespace kivorel::catalogue;
using namespace std::chrono_literals;

namespace {

// The bar in reading order: "<" previous, ">" next, "…" an ellipsis, "[n]" the current page.
std::string bar(int current, int total)
{
    std::string out;
    // Adds one token per place with a single space between them, so a whole bar compares as one
    // string and no places at all give "".
    for (const auto &s : paginatorSlots(current, total)) {
        if (!out.empty())
            out += ' ';
        switch (s.kind) {
        case PaginatorSlot::Previous:
            out += '<';
            break;
        case PaginatorSlot::Next:
            out += '>';
            break;
        case PaginatorSlot::Ellipsis:
            out += "…";
            break;
        case PaginatorSlot::Page:
            // The brackets come from the slot's own flag, not from comparing numbers, so a bar
            // without a highlighted page shows none.
            out += s.current ? "[" + std::to_string(s.page) + "]" : std::to_string(s.page);
            break;
        }
    }
    return out;
}

TEST(NumberPaginator, ShowsAWindowOfFivePagesWithTheEndsAndEllipses)
{
    struct Case {
        int current, total;
        const char *bar;
    };
    // The window is five pages centred on the current one and shifted to stay within the total:
    // page 5 of 10 gives 3 to 7, page 9 gives 6 to 10. The first and last page are added when
    // outside it, with an ellipsis where a page is skipped. At 4 of 10 the window starts at 2, so
    // 1 follows directly; at 5 it starts at 3, and even the single missing page 2 gets an
    // ellipsis.
    const Case cases[] = {
        {1, 10, "[1] 2 3 4 5 … 10 >"},
        {4, 10, "< 1 2 3 [4] 5 6 … 10 >"},
        {5, 10, "< 1 … 3 4 [5] 6 7 … 10 >"},
        {7, 10, "< 1 … 5 6 [7] 8 9 10 >"},
        {8, 10, "< 1 … 6 7 [8] 9 10 >"},
        {9, 10, "< 1 … 6 7 8 [9] 10 >"},
        {10, 10, "< 1 … 6 7 8 9 [10]"},
        {4, 6, "< 1 2 3 [4] 5 6 >"},
        {4, 7, "< 1 2 3 [4] 5 6 7 >"},
        {1, 1, "[1]"},
        {1, 0, ""},
        // Left above the total by another list: the last pages, none highlighted.
        {12, 10, "< 1 … 6 7 8 9 10"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bar(c.current, c.total), c.bar) << c.current << " of " << c.total;
    // The first place is the previous button, whose target is counted from the current page and
    // not cut to the total: 12 gives 11.
    EXPECT_EQ(paginatorSlots(12, 10).front().page, 11) << "previous goes to the current page minus one";
    EXPECT_EQ(paginatorSlots(4, 10).back().page, 5);
}

TEST(NumberPaginator, StoresThePageBeforeTheOwnerReloadsAndReloadsOnTheCurrentPage)
{
    state::ProviderContainer c;
    PaginatorState paginator;
    paginator.setContainer(c);
    paginator.setTotalPages(10);
    // Reading the provider inside the callback is what proves the order. If the signal came before
    // the store, the second number would still be the old page.
    std::vector<std::pair<int, int>> seen; // (page given, page stored) at the callback
    QObject::connect(&paginator, &PaginatorState::pageChanged,
                     [&](int page) { seen.emplace_back(page, c.read(currentPageProvider)->state()); });
    // A second bar over the same provider, made before the click (the clicked bar redraws
    // itself only after its owner has been told; this one follows the provider at once).
    PaginatorState watching;
    watching.setContainer(c);
    watching.setTotalPages(10);
    paginator.navigateToPage(7);
    EXPECT_EQ(paginator.currentPage(), 7);
    // Compares the number of places with a fresh computation for page 7 of 10. The second bar was
    // never clicked, so its count can match only by following the provider.
    EXPECT_EQ(paginator.places().size(), qsizetype(paginatorSlots(7, 10).size()));
    EXPECT_EQ(watching.places().size(), qsizetype(paginatorSlots(7, 10).size()));
    // Clicking the page already shown must signal again, since that is how the owner reloads it;
    // hence two equal pairs below.
    paginator.navigateToPage(7);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{7, 7}, {7, 7}}));

    // A new page changes the bar's buttons in place: 5 and 6 of 10 have as many places.
    paginator.navigateToPage(5);
    // The spies are made after the move to page 5, because going from 7 to 5 changes the number of
    // places from 10 to 11 and would insert a row.
    QSignalSpy removed(paginator.buttons(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(paginator.buttons(), &QAbstractItemModel::rowsInserted);
    paginator.navigateToPage(6);
    // Pages 5 and 6 both have 11 places, so the model has to update its rows where they are.
    // Resizing it would show here as removed or inserted rows.
    EXPECT_EQ(removed.size() + inserted.size(), 0);
    const auto want = paginatorSlots(6, 10);
    const QVariantList places = paginator.places();
    ASSERT_EQ(places.size(), qsizetype(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(places[qsizetype(i)].toMap().value("page").toInt(), want[i].page) << i;
        EXPECT_EQ(places[qsizetype(i)].toMap().value("current").toBool(), want[i].current) << i;
    }
    paginator.navigateToPage(7);

    // Another bar over the same provider follows it.
    PaginatorState other;
    // This bar is made after the last move and receives no signal about it, so it has to read the
    // stored page when it gets the container.
    other.setContainer(c);
    EXPECT_EQ(other.currentPage(), 7);
}

// Every global a key writes, read back.
std::optional<QString> globalOf(const QString &key)
{
    // Functions instead of values, so that one table covers the plain globals and the two year
    // values, which are reached through a call.
    const std::pair<const char *, std::function<std::optional<QString>()>> table[] = {
        {"searchOrder", [] { return globalSearchOrder; }},
        {"searchNetwork", [] { return globalSearchNetwork; }},
        {"searchLanguage", [] { return globalSearchLanguage; }},
        {"advsqulity", [] { return globalAdvsqulity; }},
        {"agecat", [] { return globalAgecat; }},
        {"advscountry", [] { return globalAdvscountry; }},
        {"metascore", [] { return globalMetascore; }},
        {"searchEncoder", [] { return globalSearchEncoder; }},
        {"ThreeD", [] { return globalThreeD; }},
        {"FourK", [] { return globalFourK; }},
        {"minadvsimdbrate", [] { return globalMinadvsimdbrate; }},
        {"maxadvsimdbrate", [] { return globalMaxadvsimdbrate; }},
        {"yearsofmin", [] { return globalYearsofmin(); }},
        {"yearsofmax", [] { return globalYearsofmax(); }},
        {"searchPosttype", [] { return globalSearchPosttype; }},
        {"dubbing", [] { return globalDubbing; }},
        {"subtitle", [] { return globalSubtitle; }},
        {"online", [] { return globalOnline; }},
        {"advsgenre", [] { return globalAdvsgenre; }},
    };
    for (const auto &[name, read] : table)
        if (key == QLatin1String(name))
            return read();
    // An unlisted key has to fail the test: a silent none would look the same as a value that was
    // cleared.
    ADD_FAILURE() << key.toStdString();
    return std::nullopt;
}

// Holds the values the keys write plus three that no key reaches: globalAdvscountryNot,
// globalSuggestions and globalOnlinePlay. The order is fixed, since snapshots are compared index
// by index.
std::vector<std::optional<QString>> allGlobals()
{
    return {globalSearchOrder,    globalSearchNetwork,   globalSearchLanguage,  globalAdvsqulity,    globalAgecat,
            globalAdvscountry,    globalAdvscountryNot,  globalMetascore,       globalSearchEncoder, globalThreeD,
            globalFourK,          globalMinadvsimdbrate, globalMaxadvsimdbrate, globalYearsofmin(),  globalYearsofmax(),
            globalSearchPosttype, globalDubbing,         globalSubtitle,        globalOnline,        globalAdvsgenre,
            globalSuggestions,    globalOnlinePlay};
}

TEST(SearchFilters, EveryKeyWritesItsOwnGlobalAndAnUnknownOneNothing)
{
    const char *keys[] = {"searchOrder",     "searchNetwork",   "searchLanguage", "advsqulity", "agecat",
                          "advscountry",     "metascore",       "searchEncoder",  "ThreeD",     "FourK",
                          "minadvsimdbrate", "maxadvsimdbrate", "yearsofmin",     "yearsofmax", "searchPosttype",
                          "dubbing",         "subtitle",        "online",         "advsgenre"};
    for (const char *key : keys) {
        resetSearchGlobals();
        const auto before = allGlobals();
        // The value contains the key's own name, so two keys wired to each other's globals would
        // be noticed.
        ASSERT_TRUE(_updateValue(QLatin1String(key), QStringLiteral("v-") + QLatin1String(key)));
        EXPECT_EQ(globalOf(QLatin1String(key)), QStringLiteral("v-") + QLatin1String(key)) << key;
        const auto after = allGlobals();
        int changed = 0;
        // Counts the differences over the whole snapshot, which catches a key that writes a second
        // global besides its own.
        for (std::size_t i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        EXPECT_EQ(changed, 1) << key << " writes one global alone";
        // Passing none must clear the value back to none, not to the empty text, which is a
        // separate state.
        ASSERT_TRUE(_updateValue(QLatin1String(key), std::nullopt));
        EXPECT_EQ(globalOf(QLatin1String(key)), std::nullopt) << key;
    }
    resetSearchGlobals();
    const auto before = allGlobals();
    // Keys are matched exactly, so "SearchOrder" with a capital is unknown. The country exclusion
    // and the suggestions have globals of their own, yet cannot be written through this function.
    for (const char *unknown : {"sorder", "advscountry_not", "suggestions", "", "SearchOrder"})
        EXPECT_FALSE(_updateValue(QLatin1String(unknown), QStringLiteral("x"))) << unknown;
    EXPECT_EQ(allGlobals(), before);
}

TEST(SearchFilters, SortLabelsSheetFilterAndYears)
{
    // "7" and none have no label and give an empty text, so an unexpected order shows nothing
    // instead of a wrong name.
    const std::pair<std::optional<QString>, const char *> labels[] = {
        {QStringLiteral("0"), "پیشفرض"},
        {QStringLiteral("1"), "جدیدترین های کیورل"},
        {QStringLiteral("2"), "بیشترین رای کاربران"},
        {QStringLiteral("3"), "بیشترین رای imdb"},
        {QStringLiteral("4"), "بالاترین امتیاز imdb"},
        {QStringLiteral("5"), "جدیدترین ها"},
        {QStringLiteral("7"), ""},
        {std::nullopt, ""},
    };
    for (const auto &[value, label] : labels)
        EXPECT_EQ(_updatePostOrderLabel(value), QString::fromUtf8(label)) << value.value_or("null").toStdString();

    // The match is on the name, anywhere in it: "xabcx" and "درام abc" stay while "ab" goes for
    // lacking the "c". The values identify what was kept.
    const std::vector<CastItem> options = {{"ABCD", "1"}, {"xabcx", "2"}, {"ab", "3"}, {"درام abc", "4"}};
    std::vector<QString> kept;
    for (const auto &o : filterOptions(options, QStringLiteral("AbC")))
        kept.push_back(o.value);
    EXPECT_EQ(kept, (std::vector<QString>{"1", "2", "4"})) << "case-insensitive, in order";
    EXPECT_EQ(filterOptions(options, QString()).size(), options.size());

    // At most four ASCII digits, with no check of the range, so "0000" passes. The empty text has
    // to pass too, or a field could not be cleared.
    for (const char *ok : {"", "1", "2024", "0000"})
        EXPECT_TRUE(acceptableYear(QLatin1String(ok))) << ok;
    // Persian digits are refused although they are digits in Unicode, so a check based on
    // QChar::isDigit() would be too wide here.
    for (const char *bad : {"20245", "19a", "۱۳۹۹", " 199", "-1"})
        EXPECT_FALSE(acceptableYear(QString::fromUtf8(bad))) << bad;
}

TEST(SearchOptionsDialogState, WritesEveryChangeAtOnce)
{
    // The search globals outlive a test, so it starts from a reset and ends with one; otherwise
    // the result would depend on which tests ran before.
    resetSearchGlobals();
    SearchOptions options;

    // Type chips: "همه" writes "all", not none.
    const std::pair<std::optional<QString>, int> chips[] = {{std::nullopt, 0},
                                                            {QStringLiteral("all"), 0},
                                                            {QStringLiteral("movie"), 1},
                                                            {QStringLiteral("serie"), 2},
                                                            {QStringLiteral("tv"), -1}};
    for (const auto &[type, index] : chips) {
        globalSearchPosttype = type;
        // The index is worked out from the global when asked: the same dialog object follows a
        // plain assignment. None and "all" share chip 0, and a type without a chip gives -1.
        EXPECT_EQ(options.typeIndex(), index);
    }
    // Index 0 writes "all" here, whereas the same index in the page's own type selector writes
    // none.
    for (const auto &[index, written] : {std::pair{0, "all"}, std::pair{1, "movie"}, std::pair{2, "serie"}}) {
        options.pickType(index);
        EXPECT_EQ(globalSearchPosttype, QLatin1String(written));
    }

    // Switches: on "yes", off the empty text.
    for (const char *key : {"online", "dubbing", "subtitle", "FourK", "ThreeD"}) {
        options.toggle(QLatin1String(key));
        EXPECT_EQ(globalOf(QLatin1String(key)), QStringLiteral("yes")) << key;
        options.toggle(QLatin1String(key));
        // The empty text has an effect of its own: as the page's request test shows, it moves the
        // search from "search_fast" to "search".
        EXPECT_EQ(globalOf(QLatin1String(key)), QString()) << key;
        EXPECT_TRUE(globalOf(QLatin1String(key)).has_value()) << key << " off is the empty text, not none";
    }
    EXPECT_FALSE(options.online());

    // Years: letters and a fifth digit are refused; clearing writes the empty text.
    EXPECT_TRUE(options.setYearMin(QStringLiteral("1999")));
    // A refused text returns false and leaves the stored year as it was: the minimum stays "1999"
    // and the maximum keeps its default.
    EXPECT_FALSE(options.setYearMin(QStringLiteral("19999")));
    EXPECT_FALSE(options.setYearMax(QStringLiteral("20x")));
    EXPECT_EQ(globalYearsofmin(), QStringLiteral("1999"));
    EXPECT_EQ(globalYearsofmax(), defaultYearsofmax);
    EXPECT_TRUE(options.setYearMax(QString()));
    EXPECT_EQ(globalYearsofmax(), QString());
    EXPECT_TRUE(globalYearsofmax().has_value());

    // The IMDb sheet: a pick sets the minimum and the maximum back to "10".
    globalMaxadvsimdbrate = QStringLiteral("7");
    options.openSheet(QStringLiteral("minadvsimdbrate"));
    ASSERT_TRUE(options.sheetOpen());
    EXPECT_EQ(options.sheetItems().size(), 10);
    options.filterSheet(QStringLiteral("1"));
    ASSERT_EQ(options.sheetItems().size(), 2) << "1 and 10";
    // The index counts in the filtered list. With "1" typed the sheet holds "1" and "10", so index
    // 1 picks "10"; the unfiltered list would give a different rate.
    options.pickSheet(1);
    EXPECT_EQ(globalMinadvsimdbrate, QStringLiteral("10"));
    EXPECT_EQ(globalMaxadvsimdbrate, QStringLiteral("10"));
    EXPECT_FALSE(options.sheetOpen());
    EXPECT_EQ(options.minRate(), QStringLiteral("10"));

    // Only the first answer counts.
    QSignalSpy finished(&options, &SearchOptions::finished);
    options.finish(false);
    options.finish(true);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    resetSearchGlobals();
}

// ------------------------------------------------------------------ the page over a fake service

nlohmann::json hits(const std::string &tag, int count)
{
    auto list = nlohmann::json::array();
    // Titles carry the tag, so "p2-0" says that page 2 is shown. The types alternate, so a list
    // holds both kinds of result.
    for (int i = 0; i < count; ++i)
        list.push_back(
            {{"postID", 100 + i}, {"type", i % 2 ? "Series" : "Movies"}, {"title", tag + "-" + std::to_string(i)}});
    return list;
}

// Fixture for the page tests: it resets the search globals on both sides of a test and answers
// both search paths alike. Which path was used therefore has to be read from the requests, not
// from the results.
class SearchPageData : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        resetSearchGlobals();
        // Puts the requested page into the titles and fills it with 18 hits, the number the page
        // asks for.
        const auto answer = [](const nlohmann::json &request) {
            const std::string page = request["params"].value("page", "1");
            return test::FakeNetwork::jsonAnswer(200, {{"totalpage", 5}, {"results", hits("p" + page, 18)}});
        };
        net().serve(QStringLiteral("search"), answer);
        net().serve(QStringLiteral("search_fast"), answer);
    }
    void TearDown() override
    {
        resetSearchGlobals();
        FakeNetTest::TearDown();
    }

    // Gives a controller that is set up but not opened, so a test can still change globals before
    // the first request. It is a unique_ptr so that a test can also destroy the page halfway.
    std::unique_ptr<SearchPageController> page(const QString &text)
    {
        auto p = std::make_unique<SearchPageController>();
        p->setContainer(c);
        p->setText(text);
        return p;
    }
    // Useful only after a call that has already switched loading on, as open() does; on an idle
    // page it is true at once. It returns false when the wait runs out.
    bool settled(SearchPageController &p)
    {
        return test::waitUntil([&] { return !p.loading(); });
    }
    // Merges both search paths in the order sent, so the count does not depend on which one the
    // filters led to.
    std::vector<nlohmann::json> searches() const
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : requests())
            if (r["path"] == "search" || r["path"] == "search_fast")
                out.push_back(r);
        return out;
    }
    // An item that does not hold a result converts to a default one, and a missing title then
    // reads as "".
    std::string firstTitle(SearchPageController &p) { return p.itemAt(0).value<search::Results>().title.value_or(""); }

    state::ProviderContainer c;
};

TEST_F(SearchPageData, OpeningLoadsPageOneWithTheGlobalsAndTheFastSearchByDefault)
{
    c.read(currentPageProvider)->set(4);
    auto p = page(QString());
    EXPECT_EQ(p->title(), QStringLiteral("جستجو پیشرفته"));
    p->open();
    // Loading is on before any answer can arrive, which is what makes the wait that follows
    // meaningful.
    EXPECT_TRUE(p->loading());
    ASSERT_TRUE(settled(*p));
    EXPECT_EQ(c.read(currentPageProvider)->state(), 1);
    ASSERT_EQ(searches().size(), 1u);
    // rfind() with position 0 is a test for a prefix. The start of the target is pinned in full
    // and the filters after it are left open.
    EXPECT_EQ(searches()[0]["target"].get<std::string>().rfind("/search_fast?text=&page=1&per_page=18&txt=&", 0), 0u)
        << searches()[0].dump();
    EXPECT_EQ(p->results()->rowCount(), 18);
    EXPECT_EQ(p->totalPages(), 5);
    EXPECT_FALSE(p->empty());

    // This page is never opened: the title comes from the text alone and needs no request.
    auto named = page(QStringLiteral("دریا"));
    EXPECT_EQ(named->title(), QStringLiteral("نتایج بدست آمده برای عبارت \"دریا\""));
}

TEST_F(SearchPageData, TheRequestCarriesEveryFilterButNeverTheNamedValues)
{
    auto p = page(QStringLiteral("شب"));
    // A switch turned on and off holds the empty text, which forces the full search.
    p->toggle(QStringLiteral("dubbing"));
    // The getter tells on from off, so the empty text reads as off even though the global holds a
    // value again.
    EXPECT_TRUE(p->dubbing());
    p->toggle(QStringLiteral("dubbing"));
    EXPECT_FALSE(p->dubbing());
    EXPECT_EQ(globalDubbing, QString());
    // A preset's named values have no effect here.
    globalAdvscountryNot = QStringLiteral("usa");
    globalSuggestions = QStringLiteral("1");
    globalOnlinePlay = QStringLiteral("1");
    // The request below still asks for 18 a page, so this global has no say in it either.
    globalPerPage = 30;
    globalFourK = QStringLiteral("yes");
    p->open();
    ASSERT_TRUE(settled(*p));
    ASSERT_EQ(searches().size(), 1u);
    const std::string target = searches()[0]["target"];
    // "/search" followed directly by "?" rules out the fast path, whose name begins the same way.
    // The two letters are sent as their UTF-8 bytes, two for each.
    EXPECT_EQ(target.rfind("/search?page=1&per_page=18&txt=%D8%B4%D8%A8&", 0), 0u) << target;
    EXPECT_NE(target.find("&4k=yes&"), std::string::npos) << target;
    EXPECT_NE(target.find("&dubbing="), std::string::npos) << target;
    // The default "absent" separates a parameter that is missing from one that is sent empty; the
    // empty one is wanted.
    EXPECT_EQ(searches()[0]["params"].value("dubbing", "absent"), "");
    for (const char *never : {"advscountry_not", "suggestions", "online_play"})
        EXPECT_EQ(target.find(std::string("&") + never + "="), std::string::npos) << never;
}

TEST_F(SearchPageData, FilterChangesWaitForTheSearchButtonAndTheTypeSelectorStartsAtAll)
{
    globalSearchPosttype = QStringLiteral("movie");
    auto p = page(QStringLiteral("x"));
    // The selector keeps its own index and does not read the global, which still says "movie".
    // Opening the page must not overwrite that filter either.
    EXPECT_EQ(p->typeIndex(), 0) << "whatever the filter holds";
    p->open();
    ASSERT_TRUE(settled(*p));
    EXPECT_EQ(globalSearchPosttype, QStringLiteral("movie"));

    // Index 0 writes none here, unlike the dialog's "all". The last row leaves "serie" in place
    // for the request checked further down.
    const std::pair<int, std::optional<QString>> types[] = {{1, QStringLiteral("movie")},
                                                            {2, QStringLiteral("serie")},
                                                            {0, std::nullopt},
                                                            {2, QStringLiteral("serie")}};
    for (const auto &[index, written] : types) {
        p->pickType(index);
        EXPECT_EQ(p->typeIndex(), index);
        EXPECT_EQ(globalSearchPosttype, written);
    }
    p->toggle(QStringLiteral("online"));
    p->toggle(QStringLiteral("subtitle"));
    EXPECT_EQ(globalOnline, QStringLiteral("yes"));
    // Gives a wrongly started load time to reach the log before the count is taken.
    test::spin(50ms);
    EXPECT_EQ(searches().size(), 1u) << "nothing reloads";

    p->onReturnFromSearchOptions(true);
    ASSERT_TRUE(settled(*p));
    // All the changes above end up in a single new request, carrying the type and the switch
    // together.
    ASSERT_EQ(searches().size(), 2u);
    EXPECT_EQ(searches()[1]["params"].value("search_posttype", ""), "serie");
    EXPECT_EQ(searches()[1]["params"].value("online", ""), "yes");

    // The paginator's page, then the reload at it.
    c.read(currentPageProvider)->set(3);
    // With false the page reloads at the number stored in the provider, so the number has to be
    // set before the call, as the paginator does.
    p->onReturnFromSearchOptions(false);
    ASSERT_TRUE(settled(*p));
    EXPECT_EQ(searches().back()["params"].value("page", ""), "3");
    EXPECT_EQ(firstTitle(*p), "p3-0");
}

TEST_F(SearchPageData, ALaterLoadWinsAndAClosedPageIgnoresItsAnswer)
{
    auto p = page(QStringLiteral("x"));
    p->open();
    ASSERT_TRUE(settled(*p));

    // The older load (page 1) answers last.
    net().serve(QStringLiteral("search_fast"), [](const nlohmann::json &request) {
        const bool first = request["params"].value("page", "") == "1";
        return first ? test::FakeNetwork::jsonAnswer(200, {{"totalpage", 9}, {"results", hits("slow", 2)}}, 300)
                     : test::FakeNetwork::jsonAnswer(200, {{"totalpage", 4}, {"results", hits("fast", 3)}}, 10);
    });
    // Made after the first load has finished, so it counts only the scrolls of the two loads
    // below.
    QSignalSpy scrolls(p.get(), &SearchPageController::scrollToTop);
    p->onReturnFromSearchOptions(true);
    c.read(currentPageProvider)->set(2);
    // Started while the load above is still waiting for its answer. Loading has to end with this
    // newer one, not with whichever load was first.
    p->onReturnFromSearchOptions(false);
    ASSERT_TRUE(settled(*p));
    EXPECT_EQ(firstTitle(*p), "fast-0");
    // Longer than the 300 ms of the slow answer, so it has surely arrived when the checks are
    // repeated.
    test::spin(400ms);
    EXPECT_EQ(firstTitle(*p), "fast-0") << "the older answer never shows";
    EXPECT_EQ(p->results()->rowCount(), 3);
    EXPECT_EQ(p->totalPages(), 4);
    EXPECT_FALSE(p->loading());
    // Two loads were started but the view scrolls once: the overtaken load must not move it.
    EXPECT_EQ(scrolls.size(), 1);

    // Closed while loading: nothing happens when the answer comes.
    p->onReturnFromSearchOptions(true);
    // The key has to be read before reset(), since the controller is gone afterwards and the
    // container can be asked only by key.
    const auto key = p->key();
    p.reset();
    // Waits past the slowest answer, so a callback into the destroyed page would run within this
    // test.
    test::spin(450ms);
    EXPECT_FALSE(c.contains(search::searchProvider(key))) << "the page's list went with it";
}

TEST_F(SearchPageData, APagePushedOverAnotherWithTheSameTextKeepsTheLowerList)
{
    auto lower = page(QStringLiteral("دریا"));
    lower->open();
    ASSERT_TRUE(settled(*lower));
    // The lower page moves to page 2 so that its titles differ from a fresh opening; both on page
    // 1 would look alike even if they shared a list.
    c.read(currentPageProvider)->set(2);
    lower->onReturnFromSearchOptions(false);
    ASSERT_TRUE(settled(*lower));
    ASSERT_EQ(firstTitle(*lower), "p2-0");

    auto upper = page(QStringLiteral("دریا"));
    upper->open();
    // Checked before the upper page has its answer: with a shared list, the lower one would
    // already have been emptied by the new load.
    EXPECT_EQ(lower->results()->rowCount(), 18) << "the upper page's fresh list is its own";
    ASSERT_TRUE(settled(*upper));
    EXPECT_EQ(firstTitle(*upper), "p1-0");
    EXPECT_EQ(firstTitle(*lower), "p2-0");
    // The text is the same on both pages, so the key must contain something besides the text.
    EXPECT_NE(lower->key(), upper->key());
}

} // namespace
