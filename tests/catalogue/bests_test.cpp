// The best-list page's chart: entries, the notifier's paging and the page's loader.
#include "net_fixture.h"

#include "catalogue/bests/best_list_controller.h"
#include "data/cards/poster_item.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::catalogue;
using namespace std::chrono_literals;

namespace {

// Goes through the parser without a network. The rule it fixes is all or nothing: optional fields
// may be absent or null, but one field of the wrong type makes the whole page throw, so no partly
// filled list comes back.
TEST(ChartsData, EntriesAndTheirEdgeCases)
{
    // Status 200 goes with each body, so a rejection comes from the body's shape and not from the
    // status.
    const auto read = [](const char *body) {
        return charts::kivorelChartsFromAnswer(json::ApiAnswer{200, nlohmann::json::parse(body)});
    };
    EXPECT_TRUE(read(R"({"items": []})").empty());
    // Each entry leaves a different gap: no genre key, an empty genre array, and a filled one
    // beside a null rating. An absent list and an empty one must stay apart, so genre is tested as
    // an optional before its contents are read.
    const auto page = read(R"({"items": [{"post_id": "12", "title": "a"}, {"genre": []},
                                         {"genre": [{"id": 3, "name": "درام"}], "imdbRate": null}]})");
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].postId, "12");
    EXPECT_FALSE(page[0].genre) << "no genre list";
    ASSERT_TRUE(page[1].genre);
    EXPECT_TRUE(page[1].genre->empty()) << "an empty one";
    EXPECT_EQ(page[2].genre->at(0).name, "درام");
    EXPECT_FALSE(page[2].imdbRate);

    // A wrong type, a missing key, a null and a top-level array must all give the same message.
    for (const char *bad : {R"({"items": {}})", R"({})", R"({"items": null})", R"([])"}) {
        try {
            read(bad);
            // Reached only when read() returns without throwing, so the body that slipped through
            // is named in the failure.
            ADD_FAILURE() << bad;
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), "Expected a list") << bad;
        }
    }
    EXPECT_THROW(charts::kivorelChartsFromAnswer(std::nullopt), std::exception);
    EXPECT_THROW(read(R"({"items": [{"post_id": 12}]})"), std::exception) << "a number post_id fails the page";
    EXPECT_THROW(read(R"({"items": [{"genre": [1]}]})"), std::exception);

    // The action is percent-encoded, so & becomes %26, = becomes %3D and # becomes %23. Unencoded,
    // such an action would add a parameter or cut the query short.
    EXPECT_EQ(charts::kivorelChartsPath("topmovies", 3), "chart?action=topmovies&page=3&per_page=30");
    EXPECT_EQ(charts::kivorelChartsPath("top&x=1#", 1), "chart?action=top%26x%3D1%23&page=1&per_page=30");
}

// Ids count up from `from`, so an id equals the entry's zero-based place in the whole chart:
// entries(30, 2) gives "30" and "31". A count of 0 gives an empty array, not null.
nlohmann::json entries(int from, int count)
{
    auto list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"post_id", std::to_string(from + i)}, {"title", "t" + std::to_string(from + i)}});
    return list;
}

class BestList : public test::FakeNetTest {
protected:
    // A chart of `total` entries in pages of 30.
    void serveChart(int total)
    {
        // total is captured by value because the handler runs after serveChart has returned.
        net().serve(QStringLiteral("chart"), [total](const nlohmann::json &request) {
            const int page = std::stoi(request["params"].value("page", "1"));
            const int from = (page - 1) * 30;
            // The clamp shortens the last page and empties those behind it. With 250 entries, page
            // 9 starts at 240 and holds 10, while page 10 starts at 270 and clamp(-20, 0, 30)
            // gives 0.
            return test::FakeNetwork::jsonAnswer(200, {{"items", entries(from, std::clamp(total - from, 0, 30))}});
        });
    }
    std::vector<int> pagesAsked() const
    {
        std::vector<int> out;
        for (const auto &r : requests())
            if (r["path"] == "chart")
                out.push_back(std::stoi(r["params"].value("page", "0")));
        // A request without a page would show up here as 0, although serveChart answers it as page
        // 1.
        return out;
    }
    std::unique_ptr<BestListController> open(const char *action = "topmovies")
    {
        auto p = std::make_unique<BestListController>();
        p->setContainer(c);
        p->setAction(QLatin1String(action));
        p->open();
        EXPECT_TRUE(p->firstLoading());
        // Waits for the end of the first fetch and not for its success, so a page whose fetch
        // failed is returned too.
        EXPECT_TRUE(test::waitUntil([&] { return !p->firstLoading(); }));
        return p;
    }
    // One scroll to the end and its answer.
    void more(BestListController &p)
    {
        // When loadMore() starts nothing, loadingMore() is already false and the wait has nothing
        // to wait for, so this also works past the end of a chart.
        p.loadMore();
        ASSERT_TRUE(test::waitUntil([&] { return !p.loadingMore(); }));
    }
    std::string rowPostId(BestListController &p, int row)
    {
        return p.itemAt(row).value<charts::Items>().postId.value_or("");
    }

    // Shared by the pages a test opens, which lets a test show that two of them keep separate
    // lists. The pages are locals of the test body and so are destroyed before it.
    state::ProviderContainer c;
};

TEST_F(BestList, TwoHundredFiftyEntriesLoadInPagesOfThirtyAndEndOnAnEmptyPage)
{
    serveChart(250);
    auto p = open();
    EXPECT_EQ(p->title(), QStringLiteral("۲۵۰ فیلم برتر"));
    EXPECT_EQ(requests()[0]["target"], "/chart?action=topmovies&page=1&per_page=30");
    // open() brought page 1; these eight calls bring pages 2 to 9, which makes 8 × 30 + 10 = 250
    // rows.
    for (int i = 0; i < 8; ++i)
        more(*p);
    EXPECT_EQ(p->rows()->rowCount(), 250);
    EXPECT_TRUE(p->hasMore()) << "page 9 holds 10 and does not end the list";
    EXPECT_EQ(rowPostId(*p, 30), "30") << "the first entry of page 2 has rank 31";
    more(*p);
    EXPECT_FALSE(p->hasMore());
    EXPECT_EQ(pagesAsked(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    p->loadMore();
    p->loadMore();
    // Gives an unwanted request time to be recorded before the count is taken.
    test::spin(50ms);
    EXPECT_EQ(pagesAsked().size(), 10u) << "nothing is asked after the end";
    EXPECT_FALSE(p->loadingMore());
}

TEST_F(BestList, AShortPageEndsAtOnceAndAFailedPageIsAskedAgain)
{
    // Nine entries end the list at once, while the ten on page 9 in the test above did not, so the
    // two tests hold the limit from both sides.
    serveChart(9);
    auto p = open("topseries");
    EXPECT_EQ(p->title(), QStringLiteral("۲۵۰ سریال برتر"));
    EXPECT_FALSE(p->hasMore()) << "a page of 9 ends the chart";
    more(*p);
    EXPECT_EQ(pagesAsked(), std::vector<int>{1});

    // A failing page 2, then a success: page 2 again, and ranks stay right.
    net().reset();
    serveChart(100);
    auto q = open();
    // Scripted after page 1 has loaded, so the single 500 falls on page 2.
    net().script(QStringLiteral("chart"), 500, {}, 0, {}, 1);
    more(*q);
    EXPECT_EQ(q->rows()->rowCount(), 30);
    // The counter moves only with a page that arrived. Had it moved on the failure, the next call
    // would ask for page 3 and leave a gap of 30 rows.
    EXPECT_EQ(q->pageCounter(), 1);
    more(*q);
    EXPECT_EQ(q->rows()->rowCount(), 60);
    EXPECT_EQ(rowPostId(*q, 30), "30");
    EXPECT_EQ(pagesAsked(), (std::vector<int>{1, 2, 2}));
}

TEST_F(BestList, AFailedFirstPageLeavesTheEmptyViewAndEachPageHasItsOwnChart)
{
    net().script(QStringLiteral("chart"), 404, {}, 0, {}, 1);
    serveChart(60);
    auto failed = open();
    EXPECT_TRUE(failed->empty());
    more(*failed);
    EXPECT_EQ(pagesAsked(), std::vector<int>{1}) << "no retry but a new opening";

    // Both pages use the same action and the same container, so a list shared through either of
    // them would show up in the row counts below.
    auto lower = open();
    more(*lower);
    EXPECT_EQ(lower->rows()->rowCount(), 60);
    auto upper = open();
    EXPECT_EQ(lower->rows()->rowCount(), 60) << "opening another page left this one alone";
    EXPECT_EQ(upper->rows()->rowCount(), 30);

    // A row opens the title page with its post id.
    QSignalSpy opened(&CardNavigator::instance(), &CardNavigator::openDetails);
    upper->openRow(3);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("3"));
}

} // namespace
