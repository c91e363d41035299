// The title page's like, wishlist and comment actions over canned answers: the tolerant
// like reply, the send-comment contract and sheet, "commentLike", and the wishlist.
#include "details/comments/comment_composer.h"
#include "details/comments/comments_page_controller.h"
#include "details/title/details_page_controller.h"
#include "details/title/title_actions.h"

#include "await_task.h"
#include "core/state/screens.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "data/repositories/comments/comments_service.h"
#include "data/repositories/details/comments_provider.h"
#include "data/repositories/details/detail_provider.h"
#include "data/repositories/faq/faq_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "data/repositories/watchlist/wishlist_notifier.h"
#include "net_fixture.h"
#include "title_fixture.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::details;
using namespace kivorel::test;
using namespace std::chrono_literals;

namespace {

// Pages opened for the same title read their record from this container, which is how one page's
// like becomes visible in another.
state::ProviderContainer &titleContainer() { return state::ProviderContainer::instance(); }

const QString kSignInFirst = QStringLiteral("ابتدا وارد حساب کاربری خود شوید");
const QString kCheckFields = QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید");

// The record's current status decides what an unknown word in the reply toggles to, so the cases
// below vary it.
KivorelDetailModel recordWith(const char *likeStatus)
{
    return KivorelDetailModel::fromJson(titleJson({{"like_status", likeStatus}, {"percent_like", "50"}}));
}

// Each comment starts with 2 likes and 1 dislike; a refused vote is recognised by the 2 still
// being there. Nesting comes from the replies list, and the parent number is only carried along.
Json comment(const std::string &id, Json replies = Json::array(), int parent = 0)
{
    return {{"commentID", id},
            {"comment_author", "a" + id},
            {"comment_content", "text " + id},
            {"comment_date", "1403/02/10"},
            {"comment_like", 2},
            {"comment_dislike", 1},
            {"VideoRate", 7},
            {"spoil", "0"},
            {"replayname", ""},
            {"comment_parent", parent},
            {"replies", std::move(replies)}};
}

// Drives real page controllers against a scripted network. Tests act on a page, wait for the
// recorded request, then compare three places: the page's properties, the shared record and the
// message bar.
class TitleActionsTest : public FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // These providers live in the process-wide container. Without dropping their state, title
        // 77 would start with the likes, wishlist mark and comments that an earlier test left
        // behind.
        kivorelDetailDataProvider.invalidateIn(titleContainer());
        seenProvider.invalidateIn(titleContainer());
        commentsProvider.invalidateIn(titleContainer());
        wishlistProvider.invalidateIn(titleContainer());
        kivorelFaqDataProvider.invalidateIn(titleContainer());
        // One dismissal removes just the current bar and another may follow, so this repeats until
        // none is visible. Otherwise bar() could report a message from an earlier test.
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        // The handlers read m_title and m_comments when a request arrives, not now, so a test may
        // still replace them as long as it does so before opening a page.
        net().serve(QStringLiteral("single"), [this](const Json &) { return FakeNetwork::jsonAnswer(200, m_title); });
        net().serve(QStringLiteral("comments"),
                    [this](const Json &) { return FakeNetwork::jsonAnswer(200, m_comments); });
        test::registerHomePageStandIn();
        titleContainer().read(screensProvider)->addScreen(ScreenSpec::home(), true);
    }

    // Returns a page whose record has loaded, with a short spin for work still queued after that.
    // The wait uses EXPECT because ASSERT can't be used in a function that returns a value.
    std::unique_ptr<DetailsPageController> openPage(bool signedIn = true)
    {
        auto page = std::make_unique<DetailsPageController>();
        page->setPostID(QStringLiteral("77"));
        page->setIsLoggedIn(signedIn);
        page->open();
        EXPECT_TRUE(waitUntil([&] { return page->ready(); }));
        spin(30ms);
        return page;
    }
    // Needs a loaded record for title 77, so call it after openPage(). It reads the provider
    // afresh each time, which shows what a reply did to the shared record.
    const KivorelDetailModel &record() const
    {
        return *titleContainer().read(kivorelDetailDataProvider(QStringLiteral("77"))).value().record;
    }
    int requestsOf(const std::string &path) const { return int(m_net.requestsOf(path).size()); }
    // Reads the latest request to the path and needs at least one: wait for the request first,
    // since back() on an empty list is undefined.
    Json bodyOf(const std::string &path) const
    {
        return Json::parse(m_net.requestsOf(path).back()["body"].get<std::string>());
    }
    // Empty text stands for no visible bar, which lets a test check for silence and for a message
    // in the same way.
    static QString bar() { return SnackMixin::instance().isVisible() ? SnackMixin::instance().text() : QString(); }
    static bool barIsError() { return SnackMixin::instance().isError(); }
    // The first spin gives follow-up work time to start and raise the overlay; without it the wait
    // could end before the overlay had appeared. The last spin lets the work after the overlay
    // finish.
    static void settle()
    {
        spin(100ms);
        waitUntil([] { return !BusyOverlay::instance().isVisible(); });
        spin(30ms);
    }

    Json m_title = titleJson(
        {{"like_status", "none"}, {"watchlist", "no"}, {"percent_like", "50"}, {"like_dis_count", 10}});
    Json m_comments = Json::array();
};

} // namespace

// ------------------------------------------------------------------ like reply (pure)

TEST(LikeReply, TolerantReadingOfTheReply)
{
    struct Case {
        const char *name;
        const char *current;
        Json body;
        const char *action;
        // Two kinds of nothing: no value at all means the reply is not applied, while an empty
        // percent or count inside an update leaves just that number as it was.
        std::optional<LikeUpdate> expected;
    };
    // An unknown word toggles only when the reply reports success: with "like", liked becomes none
    // and none becomes liked; without success the current status stays. Percent and count come
    // from "data" when it is there, so the root's "90" is ignored beside a data count of 12.
    // Without "data" the root is read, and the number 70 becomes the text "70".
    const Case cases[] = {
        {"status true, no status key: none", "liked", {{"status", true}}, "like", LikeUpdate{"none", {}, {}}},
        {"\" OK \" and an unknown word toggles liked off",
         "liked",
         {{"status", " OK "}, {"data", {{"like_status", "meh"}}}},
         "like",
         LikeUpdate{"none", {}, {}}},
        {"\" OK \" and an unknown word toggles liked on",
         "none",
         {{"status", " ok "}, {"data", {{"like_status", "meh"}}}},
         "like",
         LikeUpdate{"liked", {}, {}}},
        {"unknown word toggles a dislike",
         "disliked",
         {{"success", "1"}, {"act", "weird"}},
         "dislike",
         LikeUpdate{"none", {}, {}}},
        {"unknown word without success keeps",
         "liked",
         {{"status", false}, {"reaction", "weird"}},
         "like",
         LikeUpdate{"liked", {}, {}}},
        {"data's user_vote -1, percent and count",
         "none",
         {{"data", {{"user_vote", "-1"}, {"percent_like", "64"}, {"count_total", "321"}}}},
         "like",
         LikeUpdate{"disliked", "64", 321}},
        {"an empty percent leaves it",
         "none",
         {{"data", {{"like_status", "liked"}, {"percent_like", ""}}}},
         "like",
         LikeUpdate{"liked", {}, {}}},
        {"root user_vote; counts read data only",
         "none",
         {{"user_vote", 1}, {"percent_like", "90"}, {"data", {{"count_total", 12}}}},
         "like",
         LikeUpdate{"liked", {}, 12}},
        {"a count that is not whole is left",
         "none",
         {{"like_status", "up"}, {"count_total", "12a"}, {"percent_like", 70}},
         "like",
         LikeUpdate{"liked", "70", {}}},
        {"a list changes nothing", "liked", Json::array({1, 2}), "like", std::nullopt},
        {"a text changes nothing", "liked", "OK", "like", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto got = _applyLikeResponse(recordWith(c.current), c.body, QString::fromLatin1(c.action));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(LikeReply, NormalizesStatusWords)
{
    struct Case {
        Json value;
        // No value means the word is unknown, which differs from "none": a reply with an unknown
        // word may toggle, one that says none does not.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"liked", "liked"},
        {" Like ", "liked"},
        {1, "liked"},
        {"true", "liked"},
        {true, "liked"},
        {"UP", "liked"},
        {"disliked", "disliked"},
        {"dislike", "disliked"},
        {-1, "disliked"},
        {"2", "disliked"},
        {"down", "disliked"},
        {"none", "none"},
        {"neutral", "none"},
        {0, "none"},
        {false, "none"},
        {"", "none"},
        {"  ", "none"},
        {nullptr, "none"},
        {"maybe", std::nullopt},
        {3, std::nullopt},
        {Json::array(), std::nullopt},
    };
    for (const auto &c : cases) {
        // The two functions differ only for unknown values: "maybe" gives no value here and "none"
        // from the one below.
        EXPECT_EQ(_tryNormalizeLikeStatus(&c.value), c.expected) << c.value.dump();
        EXPECT_EQ(_normalizeLikeStatus(&c.value), c.expected.value_or("none")) << c.value.dump();
    }
    // A null pointer stands for a missing key and reads as none, not as unknown. That is why a
    // successful reply without a status key clears a like instead of toggling it.
    EXPECT_EQ(_tryNormalizeLikeStatus(nullptr), "none") << "absent";
    EXPECT_FALSE(_isLikeRequestSuccess(nullptr));
    const Json ok = " Success ", no = "nope", yes = true;
    EXPECT_TRUE(_isLikeRequestSuccess(&ok));
    EXPECT_FALSE(_isLikeRequestSuccess(&no));
    EXPECT_TRUE(_isLikeRequestSuccess(&yes));
}

// ------------------------------------------------------------------ like through the page

TEST_F(TitleActionsTest, LikeSendsTheActionAndAppliesTheReply)
{
    signIn(QStringLiteral("tok-like"));
    auto page = openPage();
    // The 150 holds the reply back long enough to see the button waiting and to click the other
    // one meanwhile.
    net().script(QStringLiteral("likeDisLikePost"), 200,
                 {{"status", true}, {"data", {{"like_status", "liked"}, {"percent_like", "71"}, {"count_total", 11}}}},
                 150, {}, 1);
    page->like();
    ASSERT_TRUE(waitUntil([&] { return page->likeLoading(); }));
    EXPECT_FALSE(page->dislikeLoading());
    page->dislike(); // both wait for the reply
    ASSERT_TRUE(waitUntil([&] { return !page->likeLoading(); }));
    // One request in total: the dislike clicked during the wait was dropped, not queued for later.
    EXPECT_EQ(requestsOf("likeDisLikePost"), 1);
    const auto params = m_net.requestsOf("likeDisLikePost").back()["params"];
    EXPECT_EQ(params["act"], "like");
    EXPECT_EQ(params["postID"], "77");
    EXPECT_EQ(page->likeStatus(), "liked");
    EXPECT_EQ(record().percentLike, "71");
    EXPECT_EQ(record().likeDisCount, 11);
    // The page's text is built from the record's percent, so it follows the reply without a reload
    // of the title.
    EXPECT_EQ(page->service().value("value").toString(), "71%");

    net().script(QStringLiteral("likeDisLikePost"), 200, {{"status", true}, {"data", {{"user_vote", "-1"}}}}, 0, {}, 1);
    page->dislike();
    // The request count is part of the condition because the loading flag is also false before the
    // click has taken effect.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("likeDisLikePost") == 2 && !page->dislikeLoading(); }));
    EXPECT_EQ(m_net.requestsOf("likeDisLikePost").back()["params"]["act"], "dislike");
    EXPECT_EQ(page->likeStatus(), "disliked");
}

// An error of the HTTP core leaves no button waiting and the record as it was.
TEST_F(TitleActionsTest, ALikeThatFailsLeavesNoButtonDisabled)
{
    signIn(QStringLiteral("tok-like-fail"));
    auto page = openPage();
    // All three statuses run on the same page, so each round also shows that the failure before it
    // left the button usable.
    for (int status : {500, 404, 400}) {
        net().script(QStringLiteral("likeDisLikePost"), status, {{"message", "x"}}, 0, {}, 1);
        page->like();
        ASSERT_TRUE(waitUntil([&] { return !page->likeLoading() && !BusyOverlay::instance().isVisible(); })) << status;
        // Gives handling that trails the reply time to run, so the checks below look at the final
        // state.
        spin(50ms);
        EXPECT_FALSE(page->likeLoading());
        EXPECT_FALSE(page->dislikeLoading());
        EXPECT_EQ(page->likeStatus(), "none");
    }
}

// The session is asked for at the click, whatever flag the page was built with.
TEST_F(TitleActionsTest, SignedInIsAskedAtTheClick)
{
    // Both answers are ready before the signed-out clicks, so a request that slipped through would
    // succeed and change the page. The count of 0 further down then rests on the session check
    // alone.
    net().script(QStringLiteral("likeDisLikePost"), 200, {{"status", true}, {"data", {{"like_status", "liked"}}}});
    net().script(QStringLiteral("addToWishList"), 200, {{"flag", true}});

    // Built signed in, signed out since.
    signIn(QStringLiteral("tok-gone"));
    auto page = openPage(true);
    // The page keeps the signed-in flag it was built with; only the stored tokens go. The clicks
    // below must go by the tokens.
    JwtTokenHelper().clearJwtTokens();
    for (auto act : {&DetailsPageController::like, &DetailsPageController::dislike,
                     &DetailsPageController::toggleWishlist, &DetailsPageController::_buildSendCommentModal}) {
        (page.get()->*act)();
        spin(50ms);
        EXPECT_EQ(bar(), kSignInFirst);
        // Cleared in each round, so the next action has to raise its own bar and can't pass on the
        // one before.
        SnackMixin::instance().dismissCurrent();
    }
    EXPECT_FALSE(page->composer()->isOpen());
    EXPECT_EQ(requestsOf("likeDisLikePost") + requestsOf("addToWishList"), 0);
    EXPECT_FALSE(page->likeLoading());

    // Built signed out, signed in since: every action goes through.
    page.reset();
    auto late = openPage(false);
    signIn(QStringLiteral("tok-late"));
    late->like();
    ASSERT_TRUE(waitUntil([&] { return requestsOf("likeDisLikePost") == 1 && !late->likeLoading(); }));
    late->toggleWishlist();
    ASSERT_TRUE(waitUntil([&] { return requestsOf("addToWishList") == 1; }));
    late->_buildSendCommentModal();
    EXPECT_TRUE(late->composer()->isOpen());
    // An empty reply id marks a comment on the title itself, as opposed to an answer to another
    // comment.
    EXPECT_TRUE(late->composer()->replyID().isEmpty());
}

TEST_F(TitleActionsTest, APageClosedWhileALikeWaitsIsLeftAlone)
{
    signIn(QStringLiteral("tok-closed"));
    auto page = openPage();
    // The 300 leaves room to open a second page and close the first while the reply is still on
    // its way.
    net().script(QStringLiteral("likeDisLikePost"), 200, {{"status", true}, {"data", {{"like_status", "liked"}}}}, 300,
                 {}, 1);
    page->like();
    // Makes sure the like is under way before its page is closed; otherwise the page could go
    // before anything was sent.
    ASSERT_TRUE(waitUntil([&] { return page->likeLoading(); }));
    // Another holder keeps the title's record alive.
    auto other = openPage();
    page.reset();
    // Longer than the 300 of the reply, so by now it has arrived and been handled without its
    // page.
    spin(500ms);
    EXPECT_EQ(requestsOf("likeDisLikePost"), 1);
    EXPECT_EQ(other->likeStatus(), "liked") << "the reply still lands in the shared record";
    // Loading flags belong to a page and the status to the shared record, so the second page gets
    // the new status but never a waiting button.
    EXPECT_FALSE(other->likeLoading());
}

// ------------------------------------------------------------------ wishlist

TEST_F(TitleActionsTest, WishlistFollowsTheReplyFlag)
{
    signIn(QStringLiteral("tok-wish"));
    auto page = openPage();
    struct Case {
        const char *name;
        Json body;
        bool inWishlist;
        const char *watchlist;
        // Whether the reply makes the app load the wishlist again. Any object does, even one that
        // removes the title or has no flag; a list does not.
        bool refill;
    };
    // The cases run in order on one page, each starting from the state the one before left. Only a
    // real boolean true adds the title; the text "true" counts as no. The list at the end keeps
    // the "no" of the case before it.
    const Case cases[] = {
        {"flag true", {{"flag", true}}, true, "yes", true},
        {"flag false", {{"flag", false}}, false, "no", true},
        {"flag true again", {{"flag", true}, {"message", "x"}}, true, "yes", true},
        {"no flag", {{"message", "x"}}, false, "no", true},
        {"flag as text", {{"flag", "true"}}, false, "no", true},
        {"a list changes nothing", Json::array({true}), false, "no", false},
    };
    // A running total, compared after each case: 1, 2, 3, 4, 5 and again 5, since the last case
    // adds none. A missing reload and an extra one would both show.
    int refills = 0;
    for (const auto &c : cases) {
        net().script(QStringLiteral("addToWishList"), 200, c.body, 0, {}, 1);
        const int before = requestsOf("addToWishList");
        page->toggleWishlist();
        ASSERT_TRUE(waitUntil([&] { return requestsOf("addToWishList") == before + 1; })) << c.name;
        // The list is loaded after the reply to the toggle, so counting right after that first
        // request would come too early.
        settle();
        EXPECT_EQ(bodyOf("addToWishList")["postID"], "77") << c.name;
        EXPECT_EQ(page->actions().value("inWishlist").toBool(), c.inWishlist) << c.name;
        EXPECT_EQ(record().watchlist.value_or(""), c.watchlist) << c.name;
        refills += c.refill;
        EXPECT_EQ(requestsOf("PrivateWatchListv2"), refills) << c.name;
        EXPECT_EQ(bar(), QString()) << "no message either way: " << c.name;
    }
    // The reload asks for the first page again and not for a later one.
    const auto params = m_net.requestsOf("PrivateWatchListv2").back()["params"];
    EXPECT_EQ(params["page"], "1");
    EXPECT_EQ(params["per_page"], "20");
    EXPECT_EQ(params["action"], "wishlist");
}

TEST(WishlistData, ReadsAPage)
{
    EXPECT_EQ(kivorelWishListPath(2), "PrivateWatchListv2?page=2&per_page=20&action=wishlist");
    WishlistFilters f;
    f.searchOrder = QStringLiteral("a b");
    // A filter that was set is sent even when its text is empty, giving "subtitle=" at the end of
    // the path, while filters never set are left out.
    f.subtitle = QString();
    EXPECT_EQ(kivorelWishListPath(1, f),
              "PrivateWatchListv2?page=1&per_page=20&action=wishlist&sorder=a%20b&subtitle=");

    // Numbers for the id and the count become texts, 5 to "5" and 7 to "7", and a null percent
    // becomes no value. The page total is missing here and falls back to 1.
    const auto page = kivorelWishListFromAnswer(
        json::ApiAnswer{200,
                        {{"results", Json::array({{{"postID", 5}, {"title", "t"}, {"percent_like", nullptr}}})},
                         {"count", 7}}});
    ASSERT_EQ(page.results.size(), 1u);
    EXPECT_EQ(page.results[0].postID, "5");
    EXPECT_FALSE(page.results[0].percentLike.has_value());
    EXPECT_EQ(page.count, "7");
    EXPECT_EQ(page.totalpage, 1);
    EXPECT_EQ(kivorelWishListFromAnswer(json::ApiAnswer{200, {{"results", Json::array()}}}).count, "1");
    // Unlike single fields, the shape is strict: missing results, results that are no list, a page
    // total sent as text, an entry that is no object and a list at the root each throw.
    const Json bad[] = {Json::object(),
                        {{"results", Json::object()}},
                        {{"results", Json::array()}, {"totalpage", "2"}},
                        {{"results", Json::array({1})}},
                        Json::array()};
    for (const auto &b : bad)
        EXPECT_ANY_THROW(kivorelWishListFromAnswer(json::ApiAnswer{200, b})) << b.dump();
    // No answer at all throws too, so a caller can't mistake a failed load for an empty wishlist.
    EXPECT_ANY_THROW(kivorelWishListFromAnswer(std::nullopt));
}

// ------------------------------------------------------------------ sendComment

TEST_F(TitleActionsTest, SendCommentBodyKeysAndKinds)
{
    signIn(QStringLiteral("tok-send"));
    net().script(QStringLiteral("sendComment"), 200, {{"flag", true}, {"message", "ok"}});
    CommentsService service;
    awaitTask(service.sendComment(QStringLiteral("سلام دنیا"), 1, QStringLiteral("77"), QString())).get();
    // The raw text is kept beside the parsed body because the order of the keys is checked by
    // their position in it, whatever order Json stores them in.
    const std::string raw = m_net.requestsOf("sendComment").back()["body"].get<std::string>();
    const Json title = Json::parse(raw);
    EXPECT_EQ(title["comment_content"], "سلام دنیا");
    EXPECT_EQ(title["spoil"], 1) << "a number";
    EXPECT_EQ(title["post_id"], "77") << "a text";
    EXPECT_FALSE(title.contains("responseID")) << "a comment on the title names no reply";
    // In the contract's order, the session after them.
    const auto at = [&](const char *key) { return raw.find(std::string("\"") + key + "\""); };
    // The three comparisons form a chain, fixing the order as comment_content, spoil, post_id,
    // token.
    EXPECT_LT(at("comment_content"), at("spoil"));
    EXPECT_LT(at("spoil"), at("post_id"));
    EXPECT_LT(at("post_id"), at("token"));

    awaitTask(service.sendComment(QStringLiteral("abc"), 0, QStringLiteral("77"), QStringLiteral("7701"))).get();
    const std::string replyRaw = m_net.requestsOf("sendComment").back()["body"].get<std::string>();
    const Json reply = Json::parse(replyRaw);
    EXPECT_EQ(reply["spoil"], 0);
    EXPECT_EQ(reply["responseID"], "7701");
    EXPECT_LT(replyRaw.find("\"post_id\""), replyRaw.find("\"responseID\""));
}

TEST_F(TitleActionsTest, SendCommentReplies)
{
    signIn(QStringLiteral("tok-replies"));
    struct Case {
        const char *name;
        int status;
        Json body;
        // Tells a reply that can't be read, which ends in an error, from one that reads as empty,
        // which returns a result with no flag and no message.
        bool throws;
        std::optional<bool> flag;
        std::optional<std::string> message;
    };
    // Stricter than the wishlist reply: a flag sent as text is an error here, not a no. A missing
    // flag is accepted, and the sheet then treats the comment as not sent. With status 201 the
    // body is not used, so flag and message stay empty.
    const Case cases[] = {
        {"flag true", 200, {{"flag", true}, {"message", "held"}, {"data", {{"status", 1}}}}, false, true, "held"},
        {"flag false", 200, {{"flag", false}, {"message", "later"}}, false, false, "later"},
        {"no flag", 200, {{"message", "why"}}, false, std::nullopt, "why"},
        {"a number as message", 200, {{"flag", true}, {"message", 5}}, true, {}, {}},
        {"flag as text", 200, {{"flag", "true"}}, true, {}, {}},
        {"status 201: empty", 201, {{"flag", true}, {"message", "x"}}, false, std::nullopt, std::nullopt},
    };
    CommentsService service;
    for (const auto &c : cases) {
        net().script(QStringLiteral("sendComment"), c.status, c.body, 0, {}, 1);
        const auto outcome = awaitTask(service.sendComment(QStringLiteral("abc"), 0, QStringLiteral("77"), QString()));
        if (c.throws) {
            EXPECT_TRUE(outcome.error) << c.name;
            // A failed task has no value to look at, so the checks below are skipped.
            continue;
        }
        // ASSERT and not EXPECT, because the next lines dereference the value.
        ASSERT_FALSE(outcome.error) << c.name;
        EXPECT_EQ(outcome.value->flag, c.flag) << c.name;
        EXPECT_EQ(outcome.value->message, c.message) << c.name;
    }
}

TEST_F(TitleActionsTest, TheSheetSendsThreeCharactersAndNotTwo)
{
    signIn(QStringLiteral("tok-sheet"));
    auto page = openPage();
    page->_buildSendCommentModal();
    // Belongs to the page and is the same object at each opening, so this reference stays good
    // until the page goes and also sees the second opening at the end.
    CommentComposer &sheet = *page->composer();
    ASSERT_TRUE(sheet.isOpen());
    sheet.setText(QStringLiteral("ab"));
    sheet.send();
    // Time for a request to go out if one were wrongly sent, so the count of 0 below means
    // something.
    spin(50ms);
    EXPECT_TRUE(sheet.hasError());
    EXPECT_EQ(sheet.errorMessage(), kCheckFields);
    EXPECT_EQ(requestsOf("sendComment"), 0);

    // No flag: the sheet stays with the message in red, or the check text without one.
    net().script(QStringLiteral("sendComment"), 200, {{"message", "رد شد"}}, 0, {}, 1);
    // Queued behind the answer above: the first send gets the message, the second an empty object.
    net().script(QStringLiteral("sendComment"), 200, Json::object(), 0, {}, 1);
    // Three spaces are exactly the least length that is sent, one more than the refused "ab".
    sheet.setText(QStringLiteral("   "));
    sheet.toggleSpoiler();
    sheet.send();
    ASSERT_TRUE(waitUntil([&] { return requestsOf("sendComment") == 1 && sheet.hasError(); }));
    EXPECT_EQ(sheet.errorMessage(), "رد شد");
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_EQ(bodyOf("sendComment")["comment_content"], "   ") << "spaces count, nothing trimmed";
    EXPECT_EQ(bodyOf("sendComment")["spoil"], 1);
    sheet.send();
    ASSERT_TRUE(waitUntil([&] { return requestsOf("sendComment") == 2 && sheet.hasError(); }));
    EXPECT_EQ(sheet.errorMessage(), kCheckFields);

    // An error of the HTTP core or an unreadable reply: no bar, the sheet as it was.
    for (const auto &[status, body] : {std::pair{500, Json::object()}, std::pair{200, Json{{"message", 3}}}}) {
        net().script(QStringLiteral("sendComment"), status, body, 0, {}, 1);
        const int before = requestsOf("sendComment");
        sheet.send();
        ASSERT_TRUE(waitUntil([&] { return requestsOf("sendComment") == before + 1; }));
        // The request is recorded before its failure has been handled; the checks that nothing
        // changed have to wait for that.
        settle();
        EXPECT_TRUE(sheet.isOpen()) << status;
        // The text survives a failed send, so the user can try again without typing it anew.
        EXPECT_EQ(sheet.text(), "   ");
        EXPECT_EQ(bar(), QString()) << status;
    }

    // Flag false still counts as sent: a success bar with its message, the sheet closes.
    net().script(QStringLiteral("sendComment"), 200, {{"flag", false}, {"message", "در صف بررسی"}}, 0, {}, 1);
    sheet.send();
    ASSERT_TRUE(waitUntil([&] { return !sheet.isOpen(); }));
    EXPECT_EQ(bar(), "در صف بررسی");
    EXPECT_FALSE(barIsError());
    SnackMixin::instance().dismissCurrent();

    // A new sheet starts empty.
    page->_buildSendCommentModal();
    // The sheet still held three spaces and the spoiler mark from the last send; opening it is
    // what clears them, along with any error.
    EXPECT_TRUE(sheet.text().isEmpty());
    EXPECT_FALSE(sheet.spoiler());
    EXPECT_FALSE(sheet.hasError());
}

// ------------------------------------------------------------------ comments section

TEST(CommentLike, OutcomeOfTheReply)
{
    using K = CommentLikeOutcome::Kind;
    // Read from the mixin and not written out here, so the cases follow if the wording changes.
    const QString fallback = SnackMixin::unexpectedErrorText();
    struct Case {
        const char *name;
        std::optional<Json> body;
        bool like;
        K kind;
        QString message;
        std::int64_t likes, dislikes;
    };
    // Only a boolean false refuses. A refusal without a message shows the fallback for a like but
    // stays silent for a dislike; a message that is not text gives the fallback even for a
    // dislike. Anything else that is an object must bring both counts.
    const Case cases[] = {
        {"refused with a message", Json{{"flag", false}, {"message", "نه"}}, true, K::Refused, "نه", 0, 0},
        {"refused, no message, like", Json{{"flag", false}}, true, K::Refused, fallback, 0, 0},
        {"refused, no message, dislike", Json{{"flag", false}}, false, K::Refused, "", 0, 0},
        {"refused, message a number", Json{{"flag", false}, {"message", 4}}, false, K::Refused, fallback, 0, 0},
        {"flag true", Json{{"flag", true}, {"comment_like", 4}, {"comment_dislike", 1}}, true, K::Counts, "", 4, 1},
        {"no flag", Json{{"comment_like", 4}, {"comment_dislike", 1}}, false, K::Counts, "", 4, 1},
        {"flag as text is no refusal", Json{{"flag", "false"}, {"comment_like", 0}, {"comment_dislike", 9}}, true,
         K::Counts, "", 0, 9},
        {"a list", Json::array({1}), true, K::Nothing, "", 0, 0},
        {"no response", std::nullopt, true, K::Nothing, "", 0, 0},
    };
    for (const auto &c : cases) {
        // The answer is wrapped by hand so that both branches share one type, and a case without a
        // body becomes a missing answer instead of an empty one.
        const json::MaybeAnswer answer = c.body ? json::MaybeAnswer(json::ApiAnswer{200, *c.body}) : std::nullopt;
        const auto got = commentLikeOutcome(answer, c.like);
        EXPECT_EQ(got.kind, c.kind) << c.name;
        EXPECT_EQ(got.message, c.message) << c.name;
        EXPECT_EQ(got.like, c.likes) << c.name;
        EXPECT_EQ(got.dislike, c.dislikes) << c.name;
    }
    // A missing count throws instead of reading as 0, which would wipe a number on the screen.
    EXPECT_ANY_THROW(commentLikeOutcome(json::ApiAnswer{200, {{"comment_like", 4}}}, true)) << "both counts required";
    EXPECT_EQ(commentLikeBody(QStringLiteral("9"), false).dump(), R"({"comment_id":"9","type":"comment_dislike"})");
}

TEST_F(TitleActionsTest, CommentLikeSetsTheCountsWhereverTheCommentNests)
{
    // Two threads: 1 holds 11, which holds 111, and 2 stands alone. It is set before the page
    // opens because the list is served from this member at the request.
    m_comments = Json::array(
        {comment("1", Json::array({comment("11", Json::array({comment("111", {}, 11)}), 1)})), comment("2")});
    signIn(QStringLiteral("tok-clike"));
    auto page = openPage();
    CommentsPageController section;
    section.setPostID(QStringLiteral("77"));
    section.setIsLoggedIn(true);
    section.open();
    // Rows are the top-level comments alone, so four comments make two rows; the others sit in the
    // replies of the first.
    ASSERT_TRUE(waitUntil([&] { return section.rows().rows().size() == 2; }));

    net().script(QStringLiteral("commentLike"), 200, {{"flag", false}}, 0, {}, 1);
    section.likeComment(QStringLiteral("111"), true);
    ASSERT_TRUE(waitUntil([&] { return requestsOf("commentLike") == 1 && !BusyOverlay::instance().isVisible(); }));
    spin(30ms);
    EXPECT_EQ(bar(), SnackMixin::unexpectedErrorText());
    SnackMixin::instance().dismissCurrent();
    // Walks from row 0 through 11 to 111, and reads the rows anew at each call so that it sees the
    // list after an update.
    const auto deepest = [&] { return section.rows().rows()[0].replies[0].toMap()["replies"].toList()[0].toMap(); };
    EXPECT_EQ(deepest()["commentLike"].toLongLong(), 2) << "refused: counts kept";

    net().script(QStringLiteral("commentLike"), 200, {{"flag", true}, {"comment_like", 4}, {"comment_dislike", 1}}, 0,
                 {}, 1);
    section.likeComment(QStringLiteral("111"), false);
    // Likes go from 2 to 4 although a dislike was sent: the counts are taken from the reply, not
    // worked out from the click.
    ASSERT_TRUE(waitUntil([&] { return deepest()["commentLike"].toLongLong() == 4; }));
    EXPECT_EQ(deepest()["commentDislike"].toLongLong(), 1);
    EXPECT_EQ(bodyOf("commentLike")["comment_id"], "111");
    EXPECT_EQ(bodyOf("commentLike")["type"], "comment_dislike");
    EXPECT_EQ(
        titleContainer().read(commentsProvider(QStringLiteral("77")))->state()[0].replies[0].replies[0].commentLike, 4)
        << "the notifier's list holds the new counts";

    // No stored session: nothing is sent, even with the page's flag on.
    JwtTokenHelper().clearJwtTokens();
    section.likeComment(QStringLiteral("2"), true);
    spin(50ms);
    EXPECT_EQ(bar(), kSignInFirst);
    // Both belong to the two votes above; the click without a session added none.
    EXPECT_EQ(requestsOf("commentLike"), 2);
}

TEST_F(TitleActionsTest, ReplyNeedsThePagesFlagAndNamesTheComment)
{
    m_comments = Json::array({comment("1", Json::array({comment("11", {}, 1)}))});
    signIn(QStringLiteral("tok-reply"));
    auto page = openPage();
    CommentsPageController section;
    section.setPostID(QStringLiteral("77"));
    // Opened without setting the flag although a session is stored. Replying goes by the flag,
    // unlike liking a comment, which asks for the stored session, so the first reply below is
    // turned away.
    section.open();
    ASSERT_TRUE(waitUntil([&] { return !section.empty(); }));
    section.reply(QStringLiteral("11"), QStringLiteral("a11"));
    EXPECT_EQ(bar(), QStringLiteral("برای ثبت نظر ابتدا وارد حساب خود شوید"));
    EXPECT_FALSE(section.composer()->isOpen());

    section.setIsLoggedIn(true);
    section.reply(QStringLiteral("11"), QStringLiteral("a11"));
    ASSERT_TRUE(section.composer()->isOpen());
    EXPECT_EQ(section.composer()->replyName(), "a11");
    net().script(QStringLiteral("sendComment"), 200, {{"flag", true}, {"message", "ok"}}, 0, {}, 1);
    section.composer()->setText(QStringLiteral("پاسخ من"));
    section.composer()->send();
    ASSERT_TRUE(waitUntil([&] { return !section.composer()->isOpen(); }));
    EXPECT_EQ(bodyOf("sendComment")["responseID"], "11") << "a reply to a reply names that reply";
    // The single request is the one from opening the section; sending a reply does not fetch the
    // comments again.
    EXPECT_EQ(requestsOf("comments"), 1) << "the list is not reloaded";
}

TEST_F(TitleActionsTest, TheViewKeepsToTheReadersDepthCap)
{
    // The deepest thread the reader accepts shows whole.
    Json deep = comment("deep");
    // Built from the innermost comment outwards, one parent per round. With a cap of 3, two rounds
    // give three levels, the top comment included, which is the most the reader takes.
    for (int d = 0; d < KivorelCommentsModel::kMaxReplyDepth - 1; ++d)
        deep = comment(std::to_string(d), Json::array({deep}), 1);
    const auto read = KivorelCommentsModel::fromJson(deep);
    const CommentRow row = CommentRow::of(read);
    int depth = 0;
    QVariantList replies = row.replies;
    // Every level has exactly one reply, so following the first one reaches the bottom. The row
    // itself is not counted, hence one less than the cap at the end: 2 for a cap of 3.
    while (!replies.isEmpty()) {
        ++depth;
        replies = replies[0].toMap()["replies"].toList();
    }
    EXPECT_EQ(depth, KivorelCommentsModel::kMaxReplyDepth - 1);
}

// ------------------------------------------------------------------ questions

TEST_F(TitleActionsTest, QuestionsShowTheirStateAndShareTheOpenFlag)
{
    // An object where a list is expected, to bring about the error state while the request itself
    // succeeds.
    net().script(QStringLiteral("faq"), 200, {{"question", "q"}});
    auto page = openPage();
    EXPECT_EQ(requestsOf("faq"), 0) << "only the section asks";
    page->selectSection(6);
    // Waits for the state to leave "loading" instead of for a given result, so a wrong outcome
    // fails at the comparison below and not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return page->faqState() != "loading"; }));
    EXPECT_EQ(page->faqState(), "error") << "an object is no list: the empty placeholder";
    EXPECT_TRUE(page->faq().isEmpty());

    EXPECT_FALSE(page->faqOpen());
    page->setFaqOpen(true);
    EXPECT_TRUE(page->faqOpen());
    // The first page is still alive with its flag on, so the false below shows that the flag is
    // not kept in the container both pages share.
    auto other = openPage();
    EXPECT_FALSE(other->faqOpen()) << "each screen has its own storage";
}
