// The list pages in the real root window under Xvfb, against the demo service, by clicks:
// the side bar's users' lists, their page 2, a list saved with its toggle; the dashboard's
// public lists, a new list through the dialog and the title editor, then deleted.
// Screenshots go to build/screenshots/.
#include "demo_app_fixture.h"
#include "demo_shell_fixture.h"
#include "state/screens.h"
#include "storage/session_vault.h"
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

class WatchlistWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_boot = new test::DemoBootstrap;
        ASSERT_TRUE(s_boot->start());
        s_docs = new QTemporaryDir;
        s_engine = new QQmlApplicationEngine;
        test::startAppAgainstDemo(*s_boot, *s_docs, *s_engine, s_window, QStringLiteral("tok-watchlists"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        delete s_docs;
        delete s_boot;
        SessionVault::instance().resetForTests();
    }

    // The visible item of that name (pages under the top one keep theirs, hidden).
    static QQuickItem *item(const QString &name, QQuickItem *from = nullptr)
    {
        QQuickItem *start = from ? from : s_window->contentItem();
        if (start->objectName() == name && onWindow(start))
            return start;
        for (QQuickItem *child : start->childItems())
            if (child->isVisible())
                if (QQuickItem *found = item(name, child))
                    return found;
        return nullptr;
    }
    static bool onWindow(QQuickItem *it)
    {
        if (!it || !it->isVisible())
            return false;
        const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        return c.x() > 0 && c.y() > 0 && c.x() < s_window->width() && c.y() < s_window->height();
    }
    static void clickAt(QQuickItem *it, QPointF local)
    {
        QTest::mouseClick(s_window, Qt::LeftButton, {}, it->mapToScene(local).toPoint());
    }
    static void click(const QString &name)
    {
        const bool shown = test::waitUntil([&] { return item(name) != nullptr; }, 15s);
        if (!shown)
            shoot(QStringLiteral("debug_") + QString(name).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".png"));
        ASSERT_TRUE(shown) << name.toStdString();
        QQuickItem *it = item(name);
        clickAt(it, QPointF(it->width() / 2, it->height() / 2));
    }
    // Turns the wheel over a scroll view until the named item is wholly in the window.
    static void wheelTo(const QString &name, const QString &scrollName)
    {
        const auto inView = [&] {
            QQuickItem *it = item(name);
            if (!it)
                return false;
            const QPointF bottom = it->mapToScene(QPointF(0, it->height()));
            return bottom.y() < s_window->height() - 4;
        };
        for (int i = 0; i < 60 && !inView(); ++i) {
            QQuickItem *scroll = item(scrollName);
            ASSERT_TRUE(scroll) << scrollName.toStdString();
            test::wheelNotch(s_window, scroll->mapToScene(QPointF(scroll->width() / 2, scroll->height() / 2)));
            test::spin(60ms);
        }
        ASSERT_TRUE(inView()) << name.toStdString();
    }
    // Typed as a keyboard with a Persian layout would: one key event per character.
    static void typeText(const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QGuiApplication::sendEvent(s_window, &press);
            QGuiApplication::sendEvent(s_window, &release);
        }
    }
    static void shoot(const QString &name)
    {
        QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
        const QImage shot = s_window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        shot.save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/") + name);
    }
    static ScreensNotifier &screens() { return *state::ProviderContainer::instance().read(screensProvider); }
    static void backToHome()
    {
        while (screens().lenghtOfScreens() > 1) {
            const int before = screens().lenghtOfScreens();
            click(QStringLiteral("backButton"));
            ASSERT_TRUE(test::waitUntil([&] { return screens().lenghtOfScreens() == before - 1; }));
        }
    }
    static std::vector<nlohmann::json> requestsOf(const char *path)
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : s_boot->demo.requests())
            if (r["path"] == path)
                out.push_back(r);
        return out;
    }

    static inline test::DemoBootstrap *s_boot = nullptr;
    static inline QTemporaryDir *s_docs = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    static inline QQuickWindow *s_window = nullptr;
};

} // namespace

TEST_F(WatchlistWindow, TheArchivePagesAndAListIsSaved)
{
    ASSERT_TRUE(s_boot->demo.reset());
    backToHome();
    click(QStringLiteral("sideEntry-WatchlistPage"));
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("watchlistCard-0")) != nullptr; }, 15s));
    wheelTo(QStringLiteral("pageButton-2"), QStringLiteral("watchlistScroll"));
    click(QStringLiteral("pageButton-2"));
    ASSERT_TRUE(test::waitUntil([] {
        const auto log = requestsOf("archive_list");
        return !log.empty() && log.back()["params"].value("page", "") == "2" &&
               item(QStringLiteral("watchlistCard-0")) != nullptr;
    }, 15s));
    test::spin(1200ms); // entrance and images
    shoot(QStringLiteral("watchlists_archive.png"));

    click(QStringLiteral("watchlistCard-0"));
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("watchlistSaveToggle")) != nullptr; }, 15s));
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("watchlistItem-0")) != nullptr; }, 15s));
    QQuickItem *icon = item(QStringLiteral("watchlistSaveIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->property("color").value<QColor>(), QColor("white"));
    click(QStringLiteral("watchlistSaveToggle"));
    ASSERT_TRUE(test::waitUntil([&] { return icon->property("color").value<QColor>() == QColor("#E98308"); }, 10s))
        << "the toggle turns orange";
    EXPECT_EQ(requestsOf("removeAddListWish").size(), 1u);
    test::spin(800ms);
    shoot(QStringLiteral("watchlists_items_saved.png"));
    backToHome();
}

TEST_F(WatchlistWindow, ANewPublicListIsMadeAndDeleted)
{
    ASSERT_TRUE(s_boot->demo.reset());
    backToHome();
    for (int i = 0; i < 5 && screens().lenghtOfScreens() < 2; ++i) {
        click(QStringLiteral("userBox"));
        test::waitUntil([] { return screens().lenghtOfScreens() >= 2; }, 2s);
    }
    click(QStringLiteral("publicListsCard"));
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("publicWatchlistRow-0")) != nullptr; }, 15s));
    test::spin(600ms);
    shoot(QStringLiteral("watchlists_public.png"));
    const auto firstLoad = requestsOf("publicWatchList");
    ASSERT_EQ(firstLoad.size(), 2u) << "a full page of 20 asks for the next";

    click(QStringLiteral("createWatchlistButton"));
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("dialogTitleField")) != nullptr; }, 10s));
    test::spin(400ms); // the dialog's opening
    click(QStringLiteral("dialogTitleField"));
    typeText(QStringLiteral("شب‌های سینما"));
    click(QStringLiteral("dialogDescriptionField"));
    typeText(QStringLiteral("فیلم‌های دیدنی"));
    click(QStringLiteral("publicWatchlistConfirm"));
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("editorSearchField")) != nullptr; }, 10s));
    EXPECT_TRUE(requestsOf("publicWatchListActions").empty()) << "the dialog sends nothing";

    click(QStringLiteral("editorSearchField"));
    typeText(QStringLiteral("ا"));
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("editorResult-9")) != nullptr; }, 15s));
    ASSERT_EQ(requestsOf("search").size(), 1u);
    EXPECT_EQ(requestsOf("search").back()["params"].value("search_posttype", ""), "movie");
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("editorResult-") + QString::number(i);
        wheelTo(name, QStringLiteral("editorSearchScroll"));
        QQuickItem *card = item(name);
        ASSERT_TRUE(card) << i;
        // The add button sits at the card's top.
        clickAt(card, QPointF(card->width() / 2, 14));
        ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("paneCountChip")) != nullptr; }, 5s)) << i;
    }
    ASSERT_TRUE(test::waitUntil([] {
        QQuickItem *newest = item(QStringLiteral("editorListItem-9"));
        return newest != nullptr || item(QStringLiteral("editorListItem-0")) != nullptr;
    }, 5s));
    test::spin(600ms);
    shoot(QStringLiteral("watchlists_editor.png"));
    click(QStringLiteral("editorSaveButton"));
    ASSERT_TRUE(test::waitUntil([] { return !requestsOf("publicWatchListActions").empty(); }, 10s));
    const auto sent = requestsOf("publicWatchListActions").back()["params"];
    EXPECT_EQ(sent.value("action", ""), "add");
    EXPECT_EQ(sent.value("name_list", ""), "شب‌های سینما");
    const std::string ids = sent.value("postIDs", "");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 9);

    click(QStringLiteral("backButton"));
    QQuickItem *newRow = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        newRow = item(QStringLiteral("publicWatchlistRow-0"));
        QQuickItem *title = newRow ? item(QStringLiteral("publicWatchlistTitle"), newRow) : nullptr;
        return title && title->property("text").toString() == QStringLiteral("شب‌های سینما");
    }, 15s)) << "the new list heads the table";
    click(QStringLiteral("publicWatchlistAction-delete-0"));
    click(QStringLiteral("deleteConfirmYes"));
    ASSERT_TRUE(test::waitUntil([&] {
        QQuickItem *row = item(QStringLiteral("publicWatchlistRow-0"));
        QQuickItem *title = row ? item(QStringLiteral("publicWatchlistTitle"), row) : nullptr;
        return title && title->property("text").toString() != QStringLiteral("شب‌های سینما") &&
               item(QStringLiteral("deleteConfirmBody")) == nullptr;
    }, 15s)) << "deleted, and the alert closed";
    EXPECT_EQ(requestsOf("publicWatchListActions").back()["params"].value("action", ""), "remove");
    backToHome();
}
