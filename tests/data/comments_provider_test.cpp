#include "provider_fixture.h"

#include "data/repositories/details/comments_provider.h"

#include <QSignalSpy>

using namespace kivorel;
using namespace kivorel::test;

class CommentsProviderTest : public ProviderTest { };
class DemoCommentsTest : public DemoProviderTest { };

// Pages of 5: a short page ends the paging, an empty one too; once ended, no request.
TEST_F(CommentsProviderTest, PagingTable)
{
    struct Case {
        const char *name;
        std::vector<int> pageSizes; // the service's answers, in order
        int calls; // fetchComments(…, 1), (…, 2), …
        int requests;
        std::size_t comments;
        bool canFetchMore;
    };
    const std::vector<Case> cases = {
        {"3 then nothing more", {3}, 2, 1, 3, false},
        {"5, then 0, then nothing more", {5, 0}, 3, 2, 5, false},
        {"5 and 5 keep going", {5, 5}, 2, 2, 10, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().reset();
        int id = 1;
        for (int size : k.pageSizes) {
            net().script(QStringLiteral("comments"), 200, commentPage(size, id), 0, {}, 1);
            id += size;
        }
        CommentsNotifier n;
        for (int page = 1; page <= k.calls; ++page)
            ASSERT_TRUE(awaitTask(n.fetchComments(kFilm, page)).done);
        EXPECT_EQ(requestsOf("comments"), k.requests);
        EXPECT_EQ(n.state().size(), k.comments);
        EXPECT_EQ(n.canFetchMore(), k.canFetchMore);
    }
    const auto params = lastOf("comments")["params"];
    EXPECT_EQ(params["page"], "2");
    EXPECT_EQ(params["per_page"], "5");
}

// A broken page 2 is printed and changes nothing: page 1 stays, and page 2 can be asked again.
TEST_F(CommentsProviderTest, BadPageTwoKeepsPageOne)
{
    net().script(QStringLiteral("comments"), 200, commentPage(5), 0, {}, 1);
    net().script(QStringLiteral("comments"), 200, nlohmann::json::object(), 0, {}, 1);
    nlohmann::json noVideoRate = commentPage(5, 6);
    noVideoRate[2].erase("VideoRate");
    net().script(QStringLiteral("comments"), 200, noVideoRate, 0, {}, 1);
    net().script(QStringLiteral("comments"), 503, nlohmann::json::object(), 0, {}, 1);
    net().script(QStringLiteral("comments"), 200, commentPage(2, 6), 0, {}, 1);

    auto n = c.read(commentsProvider(kFilm));
    int changes = 0;
    auto w = c.watch(commentsProvider(kFilm), [&] { ++changes; });
    ASSERT_TRUE(awaitTask(n->fetchComments(kFilm, 1)).done);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto outcome = awaitTask(n->fetchComments(kFilm, 2));
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(n->state().size(), 5u);
        EXPECT_TRUE(n->canFetchMore());
    }
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(awaitTask(n->fetchComments(kFilm, 2)).done);
    EXPECT_EQ(n->state().size(), 7u);
    EXPECT_EQ(n->state()[5].commentID, "6");
    EXPECT_FALSE(n->canFetchMore());
}

// The demo's comments come in pages of 5 with replies in Persian, nested two deep.
TEST_F(DemoCommentsTest, DemoCommentsArePagedWithNestedReplies)
{
    auto n = c.read(commentsProvider(kNineComments));
    for (int page = 1; page <= 3; ++page)
        ASSERT_TRUE(awaitTask(n->fetchComments(kNineComments, page)).done);
    EXPECT_EQ(requestsOf("comments"), 2); // 5, then a short page of 4
    ASSERT_EQ(n->state().size(), 9u);
    const auto &first = n->state()[0];
    ASSERT_EQ(first.replies.size(), 1u);
    ASSERT_EQ(first.replies[0].replies.size(), 1u);
    EXPECT_EQ(first.replies[0].replayname, first.commentAuthor);
    EXPECT_EQ(first.replies[0].commentParent, std::stoll(first.commentID));
}

// Invalidating a title's member gives a fresh, empty notifier that can page again; a fetch
// of the thrown-away notifier that answers late changes nothing that is shown.
TEST_F(CommentsProviderTest, InvalidationStartsAfreshAndOldFetchesStayOut)
{
    auto old = c.read(commentsProvider(kSeries));
    ASSERT_TRUE(awaitTask(old->fetchComments(kSeries, 1)).done);
    net().script(QStringLiteral("comments"), 200, commentPage(5, 100), 400, {}, 1);
    auto late = follow(old->fetchComments(kSeries, 2));
    ASSERT_TRUE(waitUntil([&] { return requestsOf("comments") == 2; }));

    c.invalidate(commentsProvider(kSeries));
    auto fresh = c.read(commentsProvider(kSeries));
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->state().empty());
    EXPECT_TRUE(fresh->canFetchMore());
    old.reset(); // nobody holds the old notifier while its fetch waits
    ASSERT_TRUE(waitUntil([&] { return late->done; }));
    EXPECT_TRUE(fresh->state().empty());
    ASSERT_TRUE(awaitTask(fresh->fetchComments(kSeries, 1)).done);
    EXPECT_EQ(fresh->state().size(), 5u);
}

// A list view's fetchMore on the comment rows asks the notifier for the next page, one page
// at a time, and each page arrives as inserted rows.
TEST_F(CommentsProviderTest, ViewFetchMorePagesTheNotifier)
{
    net().script(QStringLiteral("comments"), 200, commentPage(5), 0, {}, 1);
    net().script(QStringLiteral("comments"), 200, commentPage(4, 6), 0, {}, 1);
    auto n = c.read(commentsProvider(kFilm));
    auto &rows = n->model();
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(rows.canFetchMore({}));
    rows.fetchMore({});
    EXPECT_FALSE(rows.canFetchMore({})); // the page is on its way
    rows.fetchMore({});
    ASSERT_TRUE(waitUntil([&] { return rows.rowCount() == 5 && rows.canFetchMore({}); }));
    rows.fetchMore({});
    ASSERT_TRUE(waitUntil([&] { return rows.rowCount() == 9; }));
    EXPECT_FALSE(rows.canFetchMore({})); // a short page ends the paging
    EXPECT_EQ(requestsOf("comments"), 2);
    EXPECT_EQ(lastOf("comments")["params"]["page"], "2");
    EXPECT_EQ(inserted.size(), 2);
    ASSERT_EQ(n->state().size(), 9u);
    const int id = rows.roleNames().key("commentID");
    EXPECT_EQ(rows.data(rows.index(8), id).toString(), QString::fromStdString(n->state()[8].commentID));
}
