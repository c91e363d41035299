/*
 * Follows a search from the query to the rows on screen. The path tests fix which of two request
 * paths a query takes and how its pairs are written, and the answer test fixes what is accepted
 * and which error each bad shape raises. The notifier tests replace the network with coroutines
 * that answer after a short delay, which lets them look at the state and the model while a fetch
 * is still running. The provider test checks that lists are kept apart by owner as well as by
 * text.
 */
#include "await_task.h"
#include "core/json/fetch_error.h"
#include "data/repositories/search/search_fetch.h"
#include "data/repositories/search/search_notifier.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace kivorel;
using namespace kivorel::search;

namespace {

// The year limits that count as unchanged. instant() copies them into its query, so they alone do
// not call for the full search.
const SearchDefaults kYears{"1900", "2026"};

// What the shell's instant search sends for a text.
SearchQuery instant(std::string text)
{
    SearchQuery q;
    q.text = std::move(text);
    q.minadvsimdbrate = "0";
    q.maxadvsimdbrate = "10";
    q.yearsofmin = kYears.yearsofmin;
    q.yearsofmax = kYears.yearsofmax;
    return q;
}

TEST(SearchPath, InstantSearchTakesTheFastPathWithEveryGivenPair)
{
    // The page and its size are not set by instant(), so 1 and 18 are the query's own defaults.
    // The text is sent twice, as text and as txt.
    EXPECT_EQ(kivorelSearchPath(instant("abc"), kYears),
              "search_fast?text=abc&page=1&per_page=18&txt=abc&minadvsimdbrate=0&maxadvsimdbrate=10"
              "&yearsofmin=1900&yearsofmax=2026");
}

TEST(SearchPath, PersianTextIsPercentEncodedAsUtf8)
{
    const std::string path = kivorelSearchPath(instant("دریا & co"), kYears);
    // Each UTF-8 byte is escaped by itself: "د" is U+062F, which becomes %D8%AF. The space becomes
    // %20 and the "&" %26, so the text cannot break up the query string.
    EXPECT_EQ(path.substr(0, path.find("&page=")), "search_fast?text=%D8%AF%D8%B1%DB%8C%D8%A7%20%26%20co");
    EXPECT_NE(path.find("&txt=%D8%AF%D8%B1%DB%8C%D8%A7%20%26%20co&"), std::string::npos);
}

TEST(SearchPath, AnyFilterOrChangedDefaultChoosesTheFullSearch)
{
    struct Case {
        const char *name;
        std::function<void(SearchQuery &)> change;
        bool full;
    };
    // A filter counts once it is given, even when empty. A rate or year must be present and equal
    // to its default to keep the fast path, while online play and suggestions force the full
    // search only together.
    const std::vector<Case> cases = {
        {"nothing changed", [](SearchQuery &) {}, false},
        {"empty genre counts as given", [](SearchQuery &q) { q.advsgenre = ""; }, true},
        {"post type", [](SearchQuery &q) { q.searchPosttype = "movie"; }, true},
        {"excluded country", [](SearchQuery &q) { q.advscountry_not = "x"; }, true},
        {"4k", [](SearchQuery &q) { q.FourK = "on"; }, true},
        {"max rate not 10", [](SearchQuery &q) { q.maxadvsimdbrate = "9"; }, true},
        {"max rate absent", [](SearchQuery &q) { q.maxadvsimdbrate.reset(); }, true},
        {"min rate absent", [](SearchQuery &q) { q.minadvsimdbrate.reset(); }, true},
        {"years differ", [](SearchQuery &q) { q.yearsofmin = "1950"; }, true},
        {"years absent", [](SearchQuery &q) { q.yearsofmax.reset(); }, true},
        {"online play alone", [](SearchQuery &q) { q.onlinePlay = "1"; }, false},
        {"suggestions alone", [](SearchQuery &q) { q.suggestions = "1"; }, false},
        {"online play and suggestions",
         [](SearchQuery &q) {
             q.onlinePlay = "1";
             q.suggestions = "1";
         },
         true},
        {"page size alone", [](SearchQuery &q) { q.per_page = 30; }, false},
    };
    for (const auto &c : cases) {
        SearchQuery q = instant("abc");
        c.change(q);
        EXPECT_EQ(needsFullSearch(q, kYears), c.full) << c.name;
        const std::string path = kivorelSearchPath(q, kYears);
        // rfind with position 0 looks at the start only, so 0 means that the path begins with this
        // prefix. It confirms that the path built agrees with needsFullSearch.
        EXPECT_EQ(path.rfind(c.full ? "search?page=1&per_page=" : "search_fast?text=abc&", 0), 0u) << c.name << path;
    }
}

TEST(SearchPath, FullSearchWritesThePairsInTheirFixedOrder)
{
    // Starts from a bare query: without rates and years it takes the full search, and they leave
    // no pairs in the path. An empty text is still written, as "txt=", and suggestions comes
    // before online_play although it is set after it.
    SearchQuery q;
    q.page = 3;
    q.per_page = 24;
    q.text = "";
    q.searchOrder = "new";
    q.ThreeD = "on";
    q.advsgenre = "sci-fi";
    q.onlinePlay = "1";
    q.suggestions = "1";
    EXPECT_EQ(kivorelSearchPath(q, kYears),
              "search?page=3&per_page=24&txt=&sorder=new&3d=on&advsgenre=sci-fi&suggestions=1&online_play=1");
}

TEST(SearchPath, FastSearchWithoutTextFails)
{
    // The rates and years still match the defaults, so the query stays on the fast path with no
    // text to send.
    SearchQuery q = instant("x");
    q.text.reset();
    EXPECT_THROW(kivorelSearchPath(q, kYears), std::invalid_argument);
}

TEST(SearchAnswer, ReadsHitsStrictly)
{
    auto answer = [](const char *text) { return json::MaybeAnswer(json::ApiAnswer{200, json::Json::parse(text)}); };
    const auto ok = kivorelSearchFromAnswer(
        answer(R"({"results": [{"postID": 1234567.0, "type": "Movies", "title": "دریا", "percent_like": "80",
                                 "rate": null}]})"));
    // A missing total counts as one page. Below, the postID sent as 1234567.0 turns into text
    // without a decimal part, and a null rate reads as absent.
    EXPECT_EQ(ok.totalpage, 1);
    ASSERT_EQ(ok.results.size(), 1u);
    EXPECT_EQ(postIdText(ok.results[0].postID), "1234567");
    EXPECT_EQ(ok.results[0].percentLike, "80");
    EXPECT_FALSE(ok.results[0].rate.has_value());

    // The two errors divide the work: no answer at all, or "results" missing or not a list, is a
    // FetchError; a wrong value inside a proper answer, such as a total of 2.5 or a hit that is a
    // number, is a ReadError.
    EXPECT_THROW(kivorelSearchFromAnswer(std::nullopt), json::FetchError);
    EXPECT_THROW(kivorelSearchFromAnswer(answer(R"({"totalpage": 2})")), json::FetchError);
    EXPECT_THROW(kivorelSearchFromAnswer(answer(R"({"results": {}})")), json::FetchError);
    EXPECT_THROW(kivorelSearchFromAnswer(answer(R"({"results": [], "totalpage": 2.5})")), json::ReadError);
    EXPECT_THROW(kivorelSearchFromAnswer(answer(R"({"results": [{"title": 5}]})")), json::ReadError);
    EXPECT_THROW(kivorelSearchFromAnswer(answer(R"({"results": [3]})")), json::ReadError);
    try {
        kivorelSearchFromAnswer(answer("[]"));
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Expected a list and total page info");
    }
}

KivorelSearchResponseModel page(std::initializer_list<const char *> titles, int total)
{
    KivorelSearchResponseModel m;
    m.totalpage = total;
    for (const char *t : titles) {
        Results r;
        r.title = t;
        m.results.push_back(r);
    }
    return m;
}

TEST(SearchNotifierTest, EmptiesAtOnceThenHoldsTheAnswerAndKeepsEmptyOnFailure)
{
    // Captured by reference, so the same notifier can succeed first and fail on its second fetch.
    bool fail = false;
    SearchNotifier n(QStringLiteral("abc"), [&fail](SearchQuery) -> QCoro::Task<KivorelSearchResponseModel> {
        // The pause makes the fetch suspend, which gives the test a moment between the start and
        // the answer to look at.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (fail)
            throw json::FetchError::expectedListAndTotal();
        co_return page({"a", "b"}, 4);
    });
    test::awaitTask(n.fetchSearch(instant("abc"))).get();
    EXPECT_EQ(n.state().results().size(), 2u);
    EXPECT_EQ(n.state().totalPages(), 4);
    EXPECT_EQ(n.model().rowCount(), 2);

    fail = true;
    // Starts the fetch without waiting for it. At this point the state is already empty while the
    // model still shows the two old rows, so the two differ until the answer arrives.
    auto pending = test::follow(n.fetchSearch(instant("abc")));
    EXPECT_TRUE(n.state().results().empty()) << "emptied before the answer";
    EXPECT_EQ(n.model().rowCount(), 2) << "the rows stay until the answer";
    test::waitUntil([&] { return pending->done; });
    EXPECT_TRUE(n.state().results().empty());
    // The total goes back to 1 and does not stay at the 4 of the earlier answer.
    EXPECT_EQ(n.state().totalPages(), 1);
    EXPECT_EQ(n.model().rowCount(), 0) << "a failure empties the list too";
}

// A new page changes the rows of the list in place: its views keep their delegates.
TEST(SearchNotifierTest, ANewPageChangesTheRowsInPlace)
{
    std::vector<const char *> next{"a", "b", "c"};
    SearchNotifier n(QStringLiteral("p"), [&next](SearchQuery) -> QCoro::Task<KivorelSearchResponseModel> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        KivorelSearchResponseModel m;
        for (const char *t : next) {
            Results r;
            r.title = t;
            m.results.push_back(r);
        }
        co_return m;
    });
    test::awaitTask(n.fetchSearch(instant("p"))).get();
    // The spies are made after the first fetch, so the signals that filled the list are not
    // counted.
    QSignalSpy removed(&n.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&n.model(), &QAbstractItemModel::dataChanged);
    next = {"d", "e", "f"};
    test::awaitTask(n.fetchSearch(instant("p"))).get();
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(changed.size(), 3); // each row changed where it stands
    ASSERT_EQ(n.model().rowCount(), 3);
    EXPECT_EQ(n.model().rows()[2].title, "f");
    EXPECT_EQ(n.state().results()[2].title, "f");
}

TEST(SearchNotifierTest, AnAnswerOvertakenByALaterFetchIsDropped)
{
    int call = 0;
    SearchNotifier n(QStringLiteral("x"), [&call](SearchQuery) -> QCoro::Task<KivorelSearchResponseModel> {
        // Copied before the pause: the second call raises the counter to 2 while the first one
        // sleeps, and reading it afterwards would make both look like the second.
        const int mine = ++call;
        // The first fetch takes 60 ms and the second 5 ms, so the answers arrive in the opposite
        // order to the requests.
        co_await QCoro::sleepFor(std::chrono::milliseconds(mine == 1 ? 60 : 5));
        co_return mine == 1 ? page({"old"}, 1) : page({"new"}, 1);
    });
    auto first = test::follow(n.fetchSearch(instant("x")));
    auto second = test::follow(n.fetchSearch(instant("x")));
    // Waits for both, so the old answer has arrived and had its chance to overwrite the new one.
    test::waitUntil([&] { return first->done && second->done; });
    ASSERT_EQ(n.state().results().size(), 1u);
    EXPECT_EQ(n.state().results()[0].title, "new");
}

TEST(SearchProviderTest, TheSameTextOfTwoOwnersHoldsTwoLists)
{
    // The second part of the key is the text; the first is the owner. The factory is set for all
    // searches, so the test empties it again at its end.
    setSearchNotifierFactory([](const SearchKey &key) {
        return std::make_shared<SearchNotifier>(std::get<1>(key),
                                                [](SearchQuery) -> QCoro::Task<KivorelSearchResponseModel> {
                                                    co_return page({"hit"}, 1);
                                                });
    });
    auto &c = state::ProviderContainer::instance();
    const QString text = QStringLiteral("دوبله");
    auto page_ = c.read(searchProvider({kQueryPageOwner, text}));
    test::awaitTask(page_->fetchSearch(instant(text.toStdString()))).get();
    auto inline_ = c.read(searchProvider({kInlineSearchOwner, text}));
    // With equal texts, only the owner can make the two notifiers differ.
    EXPECT_NE(page_.get(), inline_.get());
    // The inline search starting over does not empty the page's list.
    auto pending = test::follow(inline_->fetchSearch(instant(text.toStdString())));
    EXPECT_EQ(c.read(searchProvider({kQueryPageOwner, text}))->state().results().size(), 1u);
    test::waitUntil([&] { return pending->done; });
    // Dropping one owner's entry empties that list alone: the inline search reads as empty and the
    // page still holds its one hit.
    c.invalidate(searchProvider({kInlineSearchOwner, text}));
    EXPECT_TRUE(c.read(searchProvider({kInlineSearchOwner, text}))->state().results().empty());
    EXPECT_EQ(c.read(searchProvider({kQueryPageOwner, text}))->state().results().size(), 1u);
    setSearchNotifierFactory({});
}

} // namespace
