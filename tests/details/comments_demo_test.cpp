// The comments section, the like and the wishlist against the demo service: paging, a
// failed page, the section built anew, and what each action stores for the signed-in user.
#include "details/comments/comments_page_controller.h"
#include "details/title/details_page_controller.h"

#include "await_task.h"
#include "catalogue/catalogue.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "data/repositories/details/comments_provider.h"
#include "data/repositories/details/detail_provider.h"
#include "data/repositories/user/user_detail_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "data/repositories/watchlist/wishlist_notifier.h"
#include "net_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace kivorel;
using namespace kivorel::details;
using namespace kivorel::test;
using namespace std::chrono_literals;

namespace {

state::ProviderContainer &commentsContainer() { return state::ProviderContainer::instance(); }

QString commentIdOf(std::size_t index) { return QString::number(demo::catalogue::titles()[index].postId); }

// Demo titles by their place: 8 comments, 15 comments.
const QString kEight = commentIdOf(1);
const QString kFifteen = commentIdOf(4);

class CommentsDemoTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        kivorelDetailDataProvider.invalidateIn(commentsContainer());
        seenProvider.invalidateIn(commentsContainer());
        commentsProvider.invalidateIn(commentsContainer());
        wishlistProvider.invalidateIn(commentsContainer());
        // A summary kept from an earlier test would be watched without a request.
        kivorelUserDetailDataProvider.invalidateIn(commentsContainer());
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
    }

    std::unique_ptr<DetailsPageController> openTitle(const QString &postID)
    {
        auto page = std::make_unique<DetailsPageController>();
        page->setPostID(postID);
        page->setIsLoggedIn(true);
        page->open();
        EXPECT_TRUE(waitUntil([&] { return page->ready(); }));
        // The title page's own page 1.
        EXPECT_TRUE(waitUntil([&] { return !commentsContainer().read(commentsProvider(postID))->state().empty(); }));
        return page;
    }
    std::unique_ptr<CommentsPageController> section(const QString &postID)
    {
        auto s = std::make_unique<CommentsPageController>();
        s->setPostID(postID);
        s->setIsLoggedIn(true);
        s->open();
        return s;
    }
    static void more(CommentsPageController &s)
    {
        // The request is started at once, so a quick answer may be in before loadMore
        // returns: what the section showed while the page loaded is read at its signals.
        bool sawLoading = false;
        bool moreWhileLoading = false;
        const auto watch = QObject::connect(&s, &CommentsPageController::changed, [&] {
            if (s.loading()) {
                sawLoading = true;
                moreWhileLoading = moreWhileLoading || s.showMore();
            }
        });
        s.loadMore();
        EXPECT_TRUE(waitUntil([&] { return !s.loading(); }));
        QObject::disconnect(watch);
        EXPECT_TRUE(sawLoading);
        EXPECT_FALSE(moreWhileLoading) << "hidden while a page loads";
    }
    static std::vector<std::string> pagesAsked(const QString &postID)
    {
        std::vector<std::string> out;
        for (const auto &r : requests())
            if (r["path"] == "comments" && r["params"]["post_id"] == postID.toStdString())
                out.push_back(r["params"]["page"].get<std::string>());
        return out;
    }
    static int requestsOf(const std::string &path)
    {
        int n = 0;
        for (const auto &r : requests())
            n += r["path"] == path;
        return n;
    }
};

} // namespace

TEST_F(CommentsDemoTest, PagesOfFiveThenThreeThenNothing)
{
    auto page = openTitle(kEight);
    auto s = section(kEight);
    EXPECT_EQ(s->rows().rows().size(), 5u);
    EXPECT_TRUE(s->showMore());
    more(*s);
    EXPECT_EQ(s->rows().rows().size(), 8u);
    EXPECT_FALSE(s->showMore()) << "8 is less than 2 × 5";
    s->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !s->loading(); }));
    spin(100ms);
    EXPECT_EQ(pagesAsked(kEight), (std::vector<std::string>{"1", "2"})) << "a short page stops for good";
    EXPECT_EQ(requests().back()["params"]["per_page"], "5");

    // Replies nest three deep, each level naming the author it answers.
    const CommentRow &first = s->rows().rows()[0];
    EXPECT_FALSE(first.isReplyTo);
    const QVariantMap one = first.replies.value(0).toMap();
    const QVariantMap two = one["replies"].toList().value(0).toMap();
    const QVariantMap three = two["replies"].toList().value(0).toMap();
    EXPECT_EQ(one["replayname"], first.commentAuthor);
    EXPECT_TRUE(three["isReplyTo"].toBool());
    EXPECT_TRUE(three["replies"].toList().isEmpty());
    EXPECT_TRUE(s->rows().rows()[3].spoiler) << "the demo's fourth comment is a spoiler";
}

TEST_F(CommentsDemoTest, AFailedPageKeepsWhatWasLoaded)
{
    auto page = openTitle(kEight);
    auto s = section(kEight);
    ASSERT_TRUE(demo().script(QStringLiteral("comments"), 500, {{"message", "down"}}, 0, {}, 1));
    more(*s);
    EXPECT_EQ(s->rows().rows().size(), 5u);
    EXPECT_TRUE(s->showMore()) << "the failed page is not counted as loaded";
    more(*s);
    EXPECT_EQ(s->rows().rows().size(), 8u);
    EXPECT_EQ(pagesAsked(kEight), (std::vector<std::string>{"1", "2", "2"}));
}

// After pages 1 to 3, the section built anew asks for page 4, not page 2 again.
TEST_F(CommentsDemoTest, ASectionBuiltAnewAsksForNoLoadedPage)
{
    auto page = openTitle(kFifteen);
    auto s = section(kFifteen);
    more(*s);
    more(*s);
    ASSERT_EQ(s->rows().rows().size(), 15u);
    EXPECT_TRUE(s->showMore());
    s.reset(); // the tab is left

    auto again = section(kFifteen);
    EXPECT_EQ(again->rows().rows().size(), 15u);
    EXPECT_TRUE(again->showMore());
    more(*again);
    EXPECT_EQ(pagesAsked(kFifteen), (std::vector<std::string>{"1", "2", "3", "4"}));
    std::set<QString> ids;
    for (const auto &r : again->rows().rows())
        ids.insert(r.commentID);
    EXPECT_EQ(ids.size(), 15u) << "no comment twice";
    EXPECT_FALSE(again->showMore());

    // The title opened again starts its comments afresh at page 1.
    auto reopened = openTitle(kFifteen);
    ASSERT_TRUE(waitUntil([&] { return again->rows().rows().size() == 5; }));
    EXPECT_EQ(pagesAsked(kFifteen).back(), "1");
}

TEST_F(CommentsDemoTest, LikeAndWishlistAreTheUsers)
{
    signIn(QStringLiteral("tok-demo-marks"));
    // The dashboard's summary is watched, as the side bar's user box does.
    auto user = commentsContainer().watch(kivorelUserDetailDataProvider(QStringLiteral("42")), [] {});
    ASSERT_TRUE(waitUntil([] { return requestsOf("user") == 1; }));
    auto page = openTitle(kEight);
    EXPECT_EQ(page->likeStatus(), "none");
    const QString before = page->service().value("caption").toString();

    page->like();
    ASSERT_TRUE(waitUntil([&] { return requestsOf("likeDisLikePost") == 1 && !page->likeLoading(); }));
    EXPECT_EQ(page->likeStatus(), "liked");
    EXPECT_NE(page->service().value("caption").toString(), before) << "the vote count grew";
    page->like(); // the same vote takes it back
    ASSERT_TRUE(waitUntil([&] { return requestsOf("likeDisLikePost") == 2 && !page->likeLoading(); }));
    EXPECT_EQ(page->likeStatus(), "none");
    page->dislike();
    ASSERT_TRUE(waitUntil([&] { return requestsOf("likeDisLikePost") == 3 && !page->dislikeLoading(); }));
    EXPECT_EQ(page->likeStatus(), "disliked");

    page->toggleWishlist();
    ASSERT_TRUE(waitUntil([&] { return page->actions().value("inWishlist").toBool(); }));
    // The wishlist's member "" refilled and the summary reloaded.
    ASSERT_TRUE(waitUntil([] {
        const auto &results = commentsContainer().read(wishlistProvider(QString()))->state().results;
        return results.size() == 1;
    }));
    EXPECT_EQ(commentsContainer().read(wishlistProvider(QString()))->state().results[0].postID, kEight.toStdString());
    ASSERT_TRUE(waitUntil([] { return requestsOf("user") == 2; }));

    // A fresh record of the title carries the user's vote and wishlist.
    page.reset();
    kivorelDetailDataProvider.invalidateIn(commentsContainer());
    auto fresh = openTitle(kEight);
    EXPECT_EQ(fresh->likeStatus(), "disliked");
    EXPECT_TRUE(fresh->actions().value("inWishlist").toBool());
    fresh->toggleWishlist();
    ASSERT_TRUE(waitUntil([&] { return !fresh->actions().value("inWishlist").toBool(); }));
    ASSERT_TRUE(waitUntil([] { return requestsOf("PrivateWatchListv2") == 2; }));
    spin(100ms);
    EXPECT_TRUE(commentsContainer().read(wishlistProvider(QString()))->state().results.empty());
}

TEST_F(CommentsDemoTest, SendAndLikeCommentsOnTheDemo)
{
    signIn(QStringLiteral("tok-demo-send"));
    auto page = openTitle(kEight);
    auto s = section(kEight);
    const CommentRow first = s->rows().rows()[0];
    const QString replyId = first.replies[0].toMap()["commentID"].toString();

    s->reply(replyId, first.replies[0].toMap()["commentAuthor"].toString());
    s->composer()->setText(QStringLiteral("پاسخ به پاسخ"));
    s->composer()->send();
    ASSERT_TRUE(waitUntil([&] { return !s->composer()->isOpen(); }));
    EXPECT_EQ(SnackMixin::instance().text(),
              QStringLiteral(
                  "دیدگاه شما ثبت شد و پس از بررسی نمایش داده می‌شود"));
    EXPECT_FALSE(SnackMixin::instance().isError());
    SnackMixin::instance().dismissCurrent();

    s->likeComment(first.commentID, true);
    ASSERT_TRUE(waitUntil([&] { return s->rows().rows()[0].commentLike == first.commentLike + 1; }));
    s->likeComment(first.commentID, false);
    ASSERT_TRUE(waitUntil([&] { return s->rows().rows()[0].commentDislike == first.commentDislike + 1; }));
    EXPECT_EQ(s->rows().rows()[0].commentLike, first.commentLike) << "the other vote replaced the like";
}
