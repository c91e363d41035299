// The watch history and the wishlist in the real root window under Xvfb, against the demo
// service, by clicks: the side bar's "مشاهده ها", page 2, "دوبله فارسی" on, a delete and a
// resume that opens the player over the title page; then "نشان شده ها", "سریال", a sort,
// a delete and "لیست تماشا کاربران" with the saved lists. Screenshots go to
// build/screenshots/.
#include "account/seen/seen_list_controller.h"
#include "account/wishlist/wishlist_controller.h"
#include "app_window_fixture.h"
#include "data/models/search_globals.h"
#include "demo_shell_fixture.h"
#include "shell/routes/navigator.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

class SeenWindow : public test::AppWindow<SeenWindow> {
protected:
    static void SetUpTestSuite()
    {
        makeApp();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(s_boot->demo.seedWishlist(42));
        showApp(QStringLiteral("tok-seen"));
    }

    static std::vector<Json> requestsOf(const std::string &path)
    {
        std::vector<Json> out;
        for (const auto &r : s_boot->demo.requests())
            if (r["path"] == path)
                out.push_back(r);
        return out;
    }
    static QQuickItem *in(QQuickItem *page, const QString &name) { return test::findItem(page, name); }
    template <class C>
    static C *controllerOf(QQuickItem *page)
    {
        return page ? qobject_cast<C *>(page->property("controller").value<QObject *>()) : nullptr;
    }
    // Turns the wheel over the flickable until the item is on the window.
    static void wheelTo(QQuickItem *flick, const std::function<QQuickItem *()> &target, int delta = -120)
    {
        const QPointF at = flick->mapToScene(QPointF(flick->width() / 2, flick->height() / 2));
        for (int i = 0; i < 40 && !onWindow(target()); ++i) {
            test::wheelNotch(s_window, at, delta);
            test::waitMovesEnded(flick, 5s);
        }
        ASSERT_TRUE(test::waitUntil([&] { return !flick->property("moving").toBool(); }));
        ASSERT_TRUE(onWindow(target()));
    }
    // The first visible text item under root showing exactly that text.
    static QQuickItem *textItem(QQuickItem *root, const QString &text)
    {
        if (!root || !root->isVisible())
            return nullptr;
        if (root->property("text").toString() == text)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = textItem(child, text))
                return found;
        return nullptr;
    }
    // The first item of that name under root that is on the window (hidden pages keep theirs).
    static QQuickItem *shown(QQuickItem *root, const QString &name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name && onWindow(root))
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = shown(child, name))
                return found;
        return nullptr;
    }
    static void clickIn(QQuickItem *page, const QString &name)
    {
        ASSERT_TRUE(test::waitUntil([&] { return shown(page, name) != nullptr; }, 10s)) << name.toStdString();
        click(shown(page, name));
    }
};

} // namespace

TEST_F(SeenWindow, HistoryPagesFiltersDeletesAndResumes)
{
    // The home row's own load asks for the history; on a loaded machine it can come after
    // a quick click, in the middle of the counts below.
    ASSERT_TRUE(test::waitUntil([&] { return !requestsOf("getViewsv2").empty(); }, 15s));
    clickIn(root(), QStringLiteral("sideEntry-SeenPage"));
    QQuickItem *page = nullptr;
    account::SeenListController *seen = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            page = item(QStringLiteral("seenPage"));
            seen = controllerOf<account::SeenListController>(page);
            return seen && !seen->loading() && seen->cards()->rowCount() == 18;
        },
        15s));
    EXPECT_EQ(seen->totalPages(), 13) << "220 entries by 18";
    // The home row asked for the history too; count from here.
    const std::size_t loads = requestsOf("getViewsv2").size();
    EXPECT_EQ(requestsOf("getViewsv2").back()["params"]["page"], "1");
    settleForPicture(); // the entrance and the posters
    shoot(QStringLiteral("seen_page.png"));

    // Page 2 from the page bar.
    QQuickItem *flick = in(page, QStringLiteral("seenScroll"));
    ASSERT_NE(flick, nullptr);
    wheelTo(flick, [&] { return in(page, QStringLiteral("pageButton-2")); });
    click(in(page, QStringLiteral("pageButton-2")));
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("getViewsv2").size() == loads + 1 && !seen->loading(); }, 10s));
    EXPECT_EQ(requestsOf("getViewsv2").back()["params"]["page"], "2");
    EXPECT_EQ(seen->page(), 2);
    ASSERT_TRUE(test::waitUntil([&] { return seen->cards()->rowCount() == 18; }));

    // "دوبله فارسی" on: page 1 again, with the key.
    flick = in(page, QStringLiteral("seenScroll"));
    wheelTo(
        flick, [&] { return in(page, QStringLiteral("switch-dubbing")); }, 120);
    click(in(page, QStringLiteral("switch-dubbing")));
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("getViewsv2").size() == loads + 2 && !seen->loading(); }, 10s))
        << [&] {
               std::string since;
               const auto all = requestsOf("getViewsv2");
               for (std::size_t i = loads; i < all.size(); ++i)
                   since += all[i]["params"].dump() + " ";
               return since;
           }();
    const Json dubbed = requestsOf("getViewsv2").back()["params"];
    EXPECT_EQ(dubbed["page"], "1");
    EXPECT_EQ(dubbed["dubbing"], "yes");
    EXPECT_TRUE(seen->filters()->dubbing());
    ASSERT_GT(seen->cards()->rowCount(), 1);
    settleForPicture();
    shoot(QStringLiteral("seen_page_dubbed.png"));

    // A delete: the card goes, nothing is reloaded.
    const int before = seen->cards()->rowCount();
    QQuickItem *second = in(page, QStringLiteral("seenCard-1"));
    ASSERT_NE(second, nullptr);
    const QString gone = second->property("postID").toString();
    clickIn(second, QStringLiteral("historyDelete"));
    ASSERT_TRUE(test::waitUntil([&] { return seen->cards()->rowCount() == before - 1; }, 10s));
    EXPECT_EQ(requestsOf("removeFromViewList").size(), 1u);
    EXPECT_EQ(requestsOf("getViewsv2").size(), loads + 2);
    EXPECT_NE(in(page, QStringLiteral("seenCard-1"))->property("postID").toString(), gone);

    // Resume: the title page, the player above it.
    // A series (the demo plays every series online).
    QQuickItem *next = nullptr;
    for (int i = 0; i < seen->cards()->rowCount() && !next; ++i) {
        QQuickItem *c = in(page, QStringLiteral("seenCard-%1").arg(i));
        if (c && !c->property("seasonLine").toString().isEmpty())
            next = c;
    }
    ASSERT_NE(next, nullptr);
    wheelTo(in(page, QStringLiteral("seenScroll")), [&] { return shown(next, QStringLiteral("historyContinue")); });
    clickIn(next, QStringLiteral("historyContinue"));
    const bool playing =
        test::waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/player"); }, 20s);
    if (!playing)
        shoot(QStringLiteral("debug_seen_resume.png"));
    ASSERT_TRUE(playing) << "the entry resumes in the player";
    EXPECT_EQ(screens().state().back().arguments.value(QStringLiteral("postID")).toString(),
              next->property("postID").toString())
        << "over the title page";
    EXPECT_EQ(requestsOf("single").back()["params"]["post_id"], next->property("postID").toString().toStdString());
    test::waitFrames(s_window);
    QTest::mouseMove(s_window, QPoint(620, 320));
    clickIn(root(), QStringLiteral("overlayBack"));
    ASSERT_TRUE(test::waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); }, 10s));
    backToHome();
    // Leave the filters as they were for the next page.
    resetSearchGlobals();
}

// The seen page's filters are its own: the home row below it keeps the whole history.
TEST_F(SeenWindow, TheSeenPagesFiltersLeaveTheHomeRowWhole)
{
    backToHome();
    QQuickItem *row = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            row = item(QStringLiteral("historyList"));
            return row && row->property("count").toInt() > 0;
        },
        15s));
    auto *model = row->property("model").value<QAbstractItemModel *>();
    ASSERT_NE(model, nullptr);
    const int postRole = model->roleNames().key("postID", -1);
    ASSERT_GE(postRole, 0);
    const auto postIDs = [&] {
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->index(i, 0).data(postRole).toString();
        return out;
    };
    const QStringList whole = postIDs();

    clickIn(root(), QStringLiteral("sideEntry-SeenPage"));
    QQuickItem *page = nullptr;
    account::SeenListController *seen = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            page = item(QStringLiteral("seenPage"));
            seen = controllerOf<account::SeenListController>(page);
            return seen && !seen->loading() && seen->cards()->rowCount() > 0;
        },
        15s));
    const std::size_t loads = requestsOf("getViewsv2").size();
    wheelTo(
        in(page, QStringLiteral("seenScroll")), [&] { return in(page, QStringLiteral("switch-dubbing")); }, 120);
    click(in(page, QStringLiteral("switch-dubbing")));
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("getViewsv2").size() == loads + 1 && !seen->loading(); }, 10s));
    ASSERT_EQ(requestsOf("getViewsv2").back()["params"]["dubbing"], "yes");
    QStringList filtered;
    for (int i = 0; i < seen->cards()->rowCount(); ++i)
        filtered << seen->cards()->index(i, 0).data(seen->cards()->roleNames().key("postID")).toString();
    ASSERT_NE(filtered, whole) << "the filter changed nothing to compare";

    backToHome();
    EXPECT_EQ(postIDs(), whole) << "the home row shows the seen page's filtered history";
    EXPECT_EQ(row->property("count").toInt(), whole.size());
    shoot(QStringLiteral("home_after_seen_filters.png"));
    resetSearchGlobals();
}

TEST_F(SeenWindow, WishlistChipsSortDeleteAndSavedLists)
{
    clickIn(root(), QStringLiteral("sideEntry-WishlistPage"));
    QQuickItem *page = nullptr;
    account::WishlistController *wish = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            page = item(QStringLiteral("wishlistPage"));
            wish = controllerOf<account::WishlistController>(page);
            return wish && !wish->loading() && wish->cards()->rowCount() == 20;
        },
        15s));
    EXPECT_EQ(wish->count(), QStringLiteral("31"));
    EXPECT_EQ(wish->totalPages(), 2);
    const auto loads = requestsOf("PrivateWatchListv2").size();

    // "سریال": the series of the page, no request.
    clickIn(page, QStringLiteral("typeChip-2"));
    ASSERT_TRUE(test::waitUntil([&] { return wish->typeIndex() == 2; }));
    for (const auto &card : wish->shownCards())
        EXPECT_FALSE(card.film);
    ASSERT_GT(wish->cards()->rowCount(), 1);

    // A sort from its sheet: no request either.
    clickIn(page, QStringLiteral("wishlistSortButton"));
    ASSERT_TRUE(test::waitUntil([&] { return wish->filters()->sheetOpen(); }, 10s));
    ASSERT_TRUE(test::waitStill([] { return item(QStringLiteral("sheetOption-2")); })) << "the sheet's opening";
    clickIn(root(), QStringLiteral("sheetOption-2")); // "بیشترین رای کاربران"
    ASSERT_TRUE(test::waitUntil([&] { return !wish->filters()->sheetOpen(); }));
    EXPECT_EQ(wish->sortValue(), QStringLiteral("2"));
    const auto &cards = wish->shownCards();
    for (std::size_t i = 1; i < cards.size(); ++i)
        EXPECT_GE(cards[i - 1].percentLike.toInt(), cards[i].percentLike.toInt()) << i;
    EXPECT_EQ(requestsOf("PrivateWatchListv2").size(), loads);
    settleForPicture();
    shoot(QStringLiteral("wishlist_series_sorted.png"));

    // A delete on the "همه" chip: the title listed twice goes entirely.
    clickIn(page, QStringLiteral("typeChip-0"));
    ASSERT_TRUE(test::waitUntil([&] { return wish->cards()->rowCount() == 20; }));
    QString twice;
    std::map<QString, int> seenIds;
    for (const auto &c : wish->shownCards())
        if (++seenIds[c.postID] == 2)
            twice = c.postID;
    ASSERT_FALSE(twice.isEmpty()) << "one title is on the page twice";
    int at = -1;
    for (int i = 0; i < int(wish->shownCards().size()) && at < 0; ++i)
        if (wish->shownCards()[std::size_t(i)].postID == twice)
            at = i;
    QQuickItem *card = in(page, QStringLiteral("wishlistCard-%1").arg(at));
    ASSERT_NE(card, nullptr);
    // The card's "حذف" button.
    QQuickItem *remove = textItem(card, QStringLiteral("حذف"));
    ASSERT_NE(remove, nullptr);
    QQuickItem *flick = in(page, QStringLiteral("wishlistScroll"));
    wheelTo(flick, [&] { return remove; });
    click(remove);
    ASSERT_TRUE(test::waitUntil([&] { return wish->cards()->rowCount() == 18; }, 10s));
    for (const auto &c : wish->shownCards())
        EXPECT_NE(c.postID, twice);
    EXPECT_EQ(requestsOf("removeFromWatchList").size(), 1u);
    EXPECT_EQ(wish->count(), QStringLiteral("31")) << "the server's count until the next load";

    // The saved lists.
    wheelTo(
        flick, [&] { return in(page, QStringLiteral("typeChip-3")); }, 120);
    clickIn(page, QStringLiteral("typeChip-3"));
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return wish->savedLists()->cards() && !wish->savedLists()->loading()
                   && wish->savedLists()->cards()->rowCount() > 0;
        },
        10s));
    EXPECT_EQ(requestsOf("PrivateWatchListv2").back()["params"]["action"], "lists");
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(in(page, QStringLiteral("savedListCard-0"))); }, 10s));
    settleForPicture();
    shoot(QStringLiteral("wishlist_saved_lists.png"));
    backToHome();
}
