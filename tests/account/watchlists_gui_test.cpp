// The list pages in the real root window under Xvfb, against the demo service, by clicks:
// the side bar's users' lists, their page 2, a list saved with its toggle; the dashboard's
// public lists, a new list through the dialog and the title editor, then deleted.
// Screenshots go to build/screenshots/.
#include "account/watchlist/public_list_editor_controller.h"
#include "account/watchlist/watchlist_page_controller.h"
#include "app_window_fixture.h"
#include "demo_shell_fixture.h"
#include "test_support.h"

#include <QColor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

class WatchlistWindow : public test::AppWindow<WatchlistWindow> {
protected:
    static void SetUpTestSuite() { startApp(QStringLiteral("tok-watchlists")); }

    // The shown item of that name: pages under the top one keep theirs, hidden. Its middle is
    // on the window; it may still be fading in.
    static QQuickItem *shown(const QString &name, QQuickItem *from = nullptr)
    {
        return shownItem(name, from, &inWindow);
    }
    static bool inWindow(QQuickItem *it)
    {
        const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        return it->isVisible() && c.x() > 0 && c.y() > 0 && c.x() < s_window->width() && c.y() < s_window->height();
    }
    static void tap(const QString &name)
    {
        const bool there = test::waitUntil([&] { return shown(name) != nullptr; }, 15s);
        if (!there)
            shoot(QStringLiteral("debug_") + name + QStringLiteral(".png"));
        ASSERT_TRUE(there) << name.toStdString();
        test::clickResting([&] { return shown(name); });
    }
    static void tapAt(QQuickItem *it, QPointF local)
    {
        QTest::mouseClick(s_window, Qt::LeftButton, {}, it->mapToScene(local).toPoint());
    }
    // Turns the wheel over a scroll view until the named item is wholly in the window.
    static void wheelTo(const QString &name, const QString &scrollName)
    {
        const auto inView = [&] {
            QQuickItem *it = shown(name);
            return it && it->mapToScene(QPointF(0, it->height())).y() < s_window->height() - 4;
        };
        // In view only once the list has stopped gliding and the page has laid out what
        // arrived: a paginator drawn before the cards is pushed down by them.
        const auto settledInView = [&] { return inView() && test::waitStill([&] { return item(name); }) && inView(); };
        for (int i = 0; i < 60 && !settledInView(); ++i) {
            // The view may still be rising into place.
            test::waitUntil([&] { return shown(scrollName) != nullptr; }, 5s);
            QQuickItem *scroll = shown(scrollName);
            ASSERT_TRUE(scroll) << scrollName.toStdString();
            test::wheelNotch(s_window, scroll->mapToScene(QPointF(scroll->width() / 2, scroll->height() / 2)));
            test::waitMovesEnded(scroll, 5s);
        }
        ASSERT_TRUE(inView()) << name.toStdString();
    }
    // Turns the wheel over a scroll view until the named item's top strip (its add button) is
    // inside the view, upwards when it went past.
    static void wheelToTop(const QString &name, const QString &scrollName)
    {
        const auto place = [&]() -> int { // 0 in view, -1 below, 1 above
            QQuickItem *it = item(name);
            QQuickItem *scroll = shown(scrollName);
            if (!it || !scroll)
                return -1;
            const double top = it->mapToScene(QPointF(0, 0)).y();
            const double viewTop = scroll->mapToScene(QPointF(0, 0)).y();
            const double viewBottom = std::min<double>(scroll->mapToScene(QPointF(0, scroll->height())).y(),
                                                       s_window->height());
            return top < viewTop ? 1 : top + 40 > viewBottom ? -1 : 0;
        };
        // Each turn is judged once the list has stopped gliding, so turns never overshoot.
        test::waitStill([&] { return item(name); });
        for (int i = 0; i < 60 && place() != 0; ++i) {
            QQuickItem *scroll = shown(scrollName);
            ASSERT_TRUE(scroll) << scrollName.toStdString();
            test::wheelNotch(s_window, scroll->mapToScene(QPointF(scroll->width() / 2, scroll->height() / 2)),
                             place() > 0 ? 120 : -120);
            test::waitStill([&] { return item(name); });
        }
        ASSERT_EQ(place(), 0) << name.toStdString();
    }
    // As a keyboard with a Persian layout types: one key per character.
    static void typeText(const QString &text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, s_window, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // A tap on a text field until it takes the keys (a closing dialog may still cover it).
    static void focusField(const QString &name)
    {
        for (int i = 0; i < 10; ++i) {
            tap(name);
            const auto focused = [&] {
                QQuickItem *f = shown(name);
                QQuickItem *a = s_window->activeFocusItem();
                while (a && f && a != f)
                    a = a->parentItem();
                return f && a == f;
            };
            if (test::waitUntil(focused, 500ms))
                return;
        }
        FAIL() << name.toStdString() << " never took the keys";
    }
    static std::vector<nlohmann::json> requestsOf(const char *path)
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : s_boot->demo.requests())
            if (r["path"] == path)
                out.push_back(r);
        return out;
    }
    // The count the list pane's chip shows.
    static QString chipText(QQuickItem *chip)
    {
        if (chip->inherits("QQuickText"))
            return chip->property("text").toString();
        for (QQuickItem *child : chip->childItems())
            if (const QString t = chipText(child); !t.isEmpty())
                return t;
        return {};
    }
    static QString titleOfRow(int row)
    {
        QQuickItem *r = shown(QStringLiteral("publicWatchlistRow-") + QString::number(row));
        QQuickItem *title = r ? shown(QStringLiteral("publicWatchlistTitle"), r) : nullptr;
        return title ? title->property("text").toString() : QString();
    }
};

TEST_F(WatchlistWindow, TheArchivePagesAndAListIsSaved)
{
    ASSERT_TRUE(s_boot->demo.reset());
    backToHome();
    tap(QStringLiteral("sideEntry-WatchlistPage"));
    ASSERT_TRUE(test::waitUntil([] { return shown(QStringLiteral("watchlistCard-0")) != nullptr; }, 15s));
    QQuickItem *firstCard = shown(QStringLiteral("watchlistCard-0"));
    QQuickItem *firstTitle = shown(QStringLiteral("watchlistCardTitle"), firstCard);
    ASSERT_TRUE(firstTitle);
    const QString titleOnPage1 = firstTitle->property("text").toString();
    wheelTo(QStringLiteral("pageButton-2"), QStringLiteral("watchlistScroll"));
    tap(QStringLiteral("pageButton-2"));
    ASSERT_TRUE(test::waitUntil(
        [] {
            const auto log = requestsOf("archive_list");
            return !log.empty() && log.back()["params"].value("page", "") == "2"
                   && shown(QStringLiteral("watchlistCard-0")) != nullptr;
        },
        15s));
    // The grid keeps its cards; they show page 2's lists (a kept card with page 1's texts
    // would be stale).
    EXPECT_EQ(shown(QStringLiteral("watchlistCard-0")), firstCard);
    auto *archive =
        item(QStringLiteral("watchlistPage"))->property("controller").value<account::WatchlistPageController *>();
    ASSERT_TRUE(archive);
    const QString titleOnPage2 = archive->cardAt(0).toMap().value(QStringLiteral("title")).toString();
    EXPECT_NE(titleOnPage2, titleOnPage1);
    EXPECT_EQ(firstTitle->property("text").toString(), titleOnPage2);
    settleForPicture(); // entrance and images
    shoot(QStringLiteral("watchlists_archive.png"));

    tap(QStringLiteral("watchlistCard-0"));
    ASSERT_TRUE(test::waitUntil([] { return shown(QStringLiteral("watchlistSaveToggle")) != nullptr; }, 15s));
    ASSERT_TRUE(test::waitUntil([] { return shown(QStringLiteral("watchlistItem-0")) != nullptr; }, 15s));
    QQuickItem *icon = shown(QStringLiteral("watchlistSaveIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->property("color").value<QColor>(), QColor("white"));
    tap(QStringLiteral("watchlistSaveToggle"));
    ASSERT_TRUE(test::waitUntil([&] { return icon->property("color").value<QColor>() == QColor("#E98308"); }, 10s))
        << "the toggle turns orange";
    EXPECT_EQ(requestsOf("removeAddListWish").size(), 1u);
    settleForPicture();
    shoot(QStringLiteral("watchlists_items_saved.png"));
    backToHome();
}

TEST_F(WatchlistWindow, ANewPublicListIsMadeAndDeleted)
{
    ASSERT_TRUE(s_boot->demo.reset());
    backToHome();
    for (int i = 0; i < 5 && screens().lenghtOfScreens() < 2; ++i) {
        tap(QStringLiteral("userBox"));
        test::waitUntil([] { return screens().lenghtOfScreens() >= 2; }, 2s);
    }
    ASSERT_TRUE(test::waitUntil([] { return shown(QStringLiteral("publicListsCard")) != nullptr; }, 15s));
    QQuickItem *showAll = shown(QStringLiteral("showAllButton"), shown(QStringLiteral("publicListsCard")));
    ASSERT_TRUE(showAll);
    tapAt(showAll, QPointF(showAll->width() / 2, showAll->height() / 2));
    ASSERT_TRUE(test::waitUntil([] { return shown(QStringLiteral("publicWatchlistRow-0")) != nullptr; }, 15s));
    settleForPicture();
    shoot(QStringLiteral("watchlists_public.png"));
    EXPECT_EQ(requestsOf("publicWatchList").size(), 2u) << "a full page of 20 asks for the next";

    tap(QStringLiteral("createWatchlistButton"));
    ASSERT_TRUE(test::waitUntil([] { return shown(QStringLiteral("dialogTitleField")) != nullptr; }, 10s));
    ASSERT_TRUE(test::waitStill([] { return shown(QStringLiteral("dialogTitleField")); })) << "the dialog's opening";
    focusField(QStringLiteral("dialogTitleField"));
    typeText(QStringLiteral("شب‌های سینما"));
    focusField(QStringLiteral("dialogDescriptionField"));
    typeText(QStringLiteral("فیلم‌های دیدنی"));
    tap(QStringLiteral("publicWatchlistConfirm"));
    ASSERT_TRUE(test::waitUntil([] { return shown(QStringLiteral("editorSearchField")) != nullptr; }, 10s));
    EXPECT_TRUE(requestsOf("publicWatchListActions").empty()) << "the dialog sends nothing";

    focusField(QStringLiteral("editorSearchField"));
    typeText(QStringLiteral("ا"));
    // Ten results at least; the lower rows wait below the fold.
    const bool found = test::waitUntil(
        [] {
            return shown(QStringLiteral("editorResult-0")) != nullptr
                   && item(QStringLiteral("editorResult-9")) != nullptr;
        },
        15s);
    if (!found)
        shoot(QStringLiteral("debug_editor_search.png"));
    ASSERT_TRUE(found);
    ASSERT_EQ(requestsOf("search").size(), 1u);
    EXPECT_EQ(requestsOf("search").back()["params"].value("search_posttype", ""), "movie");
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("editorResult-") + QString::number(i);
        wheelToTop(name, QStringLiteral("editorSearchScroll"));
        QQuickItem *card = item(name);
        ASSERT_TRUE(card) << i;
        // The add button sits at the card's top.
        tapAt(card, QPointF(card->width() / 2, 14));
        ASSERT_TRUE(test::waitUntil(
            [&] {
                QQuickItem *chip = shown(QStringLiteral("paneCountChip"));
                return chip && chipText(chip).endsWith(QStringLiteral("<b>%1</b>").arg(i + 1));
            },
            5s))
            << i;
    }
    ASSERT_TRUE(test::waitUntil(
        [] {
            return shown(QStringLiteral("editorListItem-9")) != nullptr
                   || shown(QStringLiteral("editorListItem-0")) != nullptr;
        },
        5s));

    // The delete of a card made before newer ones were put above it takes its own title.
    auto *editor = item(QStringLiteral("editPublicWatchlistPage"))
                       ->property("controller")
                       .value<account::PublicListEditorController *>();
    ASSERT_TRUE(editor);
    const auto postOf = [&](int pane) { return editor->paneItemAt(pane).value<watchlist_items::Items>().postID; };
    const auto newest = postOf(0);
    const auto second = postOf(1);
    QQuickItem *secondCard = shown(QStringLiteral("editorListItem-1"));
    ASSERT_TRUE(secondCard);
    QQuickItem *remove = shown(QStringLiteral("cardButton-delete"), secondCard);
    ASSERT_TRUE(remove);
    tapAt(remove, QPointF(remove->width() / 2, remove->height() / 2));
    ASSERT_TRUE(test::waitUntil([&] { return editor->count() == 9; }, 5s));
    EXPECT_EQ(postOf(0), newest);
    EXPECT_TRUE(std::none_of(editor->selection().begin(), editor->selection().end(),
                             [&](const auto &kept) { return kept.postID == second; }));
    // Ten again, with the same title.
    wheelToTop(QStringLiteral("editorResult-8"), QStringLiteral("editorSearchScroll"));
    QQuickItem *again = item(QStringLiteral("editorResult-8"));
    ASSERT_TRUE(again);
    tapAt(again, QPointF(again->width() / 2, 14));
    ASSERT_TRUE(test::waitUntil([&] { return editor->count() == 10; }, 5s));
    EXPECT_EQ(postOf(0), second);
    settleForPicture();
    shoot(QStringLiteral("watchlists_editor.png"));
    tap(QStringLiteral("editorSaveButton"));
    ASSERT_TRUE(test::waitUntil([] { return !requestsOf("publicWatchListActions").empty(); }, 10s));
    const auto sent = requestsOf("publicWatchListActions").back()["params"];
    EXPECT_EQ(sent.value("action", ""), "add");
    EXPECT_EQ(sent.value("name_list", ""), "شب‌های سینما");
    const std::string ids = sent.value("postIDs", "");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 9);

    tap(QStringLiteral("backButton"));
    ASSERT_TRUE(test::waitUntil([] { return titleOfRow(0) == QStringLiteral("شب‌های سینما"); }, 15s))
        << "the new list heads the table";
    tap(QStringLiteral("publicWatchlistAction-delete-0"));
    tap(QStringLiteral("deleteConfirmYes"));
    ASSERT_TRUE(test::waitUntil(
        [] {
            const QString first = titleOfRow(0);
            return !first.isEmpty() && first != QStringLiteral("شب‌های سینما")
                   && shown(QStringLiteral("deleteConfirmBody")) == nullptr;
        },
        15s))
        << "deleted, and the alert closed";
    EXPECT_EQ(requestsOf("publicWatchListActions").back()["params"].value("action", ""), "remove");
    backToHome();
}

} // namespace
