// The home page and the notifications page in the landing shell, on screen under Xvfb
// over the demo service, driven with the pointer; screenshots go to build/screenshots/.
#include "app_window_fixture.h"
#include "await_task.h"
#include "core/images/cached_image.h"
#include "core/platform/window_manager.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "data/models/search_globals.h"
#include "data/repositories/notifications/notifications_provider.h"
#include "data/repositories/splash/app_init_provider.h"
#include "data/repositories/user/user_detail_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "demo_service_process.h"
#include "demo_shell_fixture.h"
#include "shell/shell_module.h"
#include "test_support.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// The shell over the demo service in one layout, signed in as the demo's user 42.
class HomeScreens : public ::testing::Test {
protected:
    void startShell(const QStringList &demoArgs)
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_demo.start(demoArgs));
        test::pointClientAtDemo(m_dir, m_demo);
        const QString token = QStringLiteral("tok-home");
        ASSERT_TRUE(test::awaitTask(JwtTokenHelper().saveNewJwtTokens(token, token)).get());
        LocalStorageCore().save(LocalStorageCore::kUserId, 42);
        ASSERT_TRUE(m_demo.addSession(token, 42));
        StyleConstants::loadFonts();
        shell::install();
        (void)&kivorelUserDetailDataProvider;
        auto &c = state::ProviderContainer::instance();
        c.invalidate(kivorelSplashDataProvider);
        c.invalidate(seenProvider);
        c.invalidate(kivorelNotificationsDataProvider);
        seenMoviesLoaded = false;
        // The splash screen has loaded the home payload before the shell shows.
        ASSERT_TRUE(test::waitUntil([&] { return c.read(kivorelSplashDataProvider).hasValue(); }));

        ASSERT_NO_FATAL_FAILURE(test::showLandingShell(m_view));
        ASSERT_TRUE(test::waitUntil(
            [&] { return item(QStringLiteral("homeList")) && item(QStringLiteral("homeList"))->isVisible(); }));
    }
    void TearDown() override
    {
        WindowManager::instance().setWindow(nullptr);
        SessionVault::instance().resetForTests();
    }

    QQuickItem *item(const QString &name, QQuickItem *root = nullptr)
    {
        return test::findItem(root ? root : m_view.rootObject(), name);
    }
    // The first item of that name whose centre is inside the window.
    QQuickItem *onScreen(const QString &name, QQuickItem *root)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name && root->isVisible()) {
            const QPointF c = root->mapToScene(QPointF(root->width() / 2, root->height() / 2));
            if (c.x() > 0 && c.y() > 0 && c.x() < m_view.width() && c.y() < m_view.height())
                return root;
        }
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = onScreen(name, child))
                return found;
        return nullptr;
    }
    // Turns the mouse wheel over the item until `name` shows inside `root`.
    bool scrollTo(QQuickItem *list, const QString &name, QQuickItem *root)
    {
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        for (int i = 0; i < 20 && !onScreen(name, root); ++i) {
            test::wheelNotch(&m_view, at);
            test::waitUntil([&] { return !list->property("moving").toBool(); }, 5s);
            test::waitFrames(&m_view);
        }
        return onScreen(name, root) != nullptr;
    }
    void click(QQuickItem *it)
    {
        ASSERT_TRUE(it && it->isVisible());
        test::clickResting(it);
    }
    // The home page's entrance has run to its end.
    bool homeSettled()
    {
        QQuickItem *page = item(QStringLiteral("homePage"));
        return page && page->property("heroScale").toReal() == 1 && page->property("sectionOpacity").toReal() == 1
               && page->property("sectionRise").toReal() == 0;
    }
    // Waits for the window to draw nothing more before a picture; an animation that never
    // ends only makes the picture wait its time-out.
    void settleForPicture() { test::waitIdle(&m_view, 250ms, 3s); }
    // The hover overlays (blur and plot) made by cards that are not under `at`.
    int overlaysAwayFrom(QPoint at, QQuickItem *in = nullptr)
    {
        if (!in)
            in = m_view.rootObject();
        int n = 0;
        if (in->objectName() == QLatin1String("coverBlur") && in->parentItem()
            && !in->parentItem()->mapRectToScene(in->parentItem()->boundingRect()).contains(at))
            ++n;
        for (QQuickItem *child : in->childItems())
            n += overlaysAwayFrom(at, child);
        return n;
    }
    static std::shared_ptr<ScreensNotifier> screens()
    {
        return state::ProviderContainer::instance().read(screensProvider);
    }
    static QString topRoute() { return screens()->state().back().name; }
    void back()
    {
        const int before = screens()->lenghtOfScreens();
        click(item(QStringLiteral("backButton")));
        ASSERT_TRUE(test::waitUntil([&] { return screens()->lenghtOfScreens() == before - 1; }));
        ASSERT_TRUE(test::waitStill([&] { return item(QStringLiteral("homePage")); }))
            << "the home page comes back to rest";
    }
    // Posters painted inside `root` and within the window.
    int posters(QQuickItem *root)
    {
        int n = 0;
        if (auto *img = qobject_cast<CachedImage *>(root);
            img && img->isVisible() && img->status() == CachedImage::Ready) {
            const QRectF r = img->mapRectToScene(img->boundingRect());
            n += r.intersects(QRectF(0, 0, m_view.width(), m_view.height()));
        }
        for (auto *child : root->childItems())
            n += posters(child);
        return n;
    }
    int requestsOf(const std::string &path)
    {
        int n = 0;
        for (const auto &r : m_demo.requests())
            n += r["path"] == path;
        return n;
    }
    void shoot(const QString &name)
    {
        const QString dir = QStringLiteral(KIVOREL_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(m_view.grabWindow().save(dir + QLatin1Char('/') + name));
    }

    QTemporaryDir m_dir;
    test::DemoServiceProcess m_demo;
    QQuickView m_view;
};

TEST_F(HomeScreens, ServerRowsHistoryAndNotificationsByPointer)
{
    startShell({});
    // The hero row, then the history row; posters arrive through the cache.
    ASSERT_TRUE(test::waitUntil(
        [&] { return item(QStringLiteral("rowList-0")) && posters(item(QStringLiteral("rowList-0"))) >= 5; }, 15s));
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("historyCard-0")) != nullptr; }, 10s));
    EXPECT_EQ(requestsOf("getViewsv2"), 1);
    ASSERT_TRUE(test::waitUntil([&] { return homeSettled(); })) << "the entrance animations end";
    shoot(QStringLiteral("home_rows.png"));

    // An arrow moves the row 320 px on.
    QQuickItem *row = item(QStringLiteral("rowList-0"));
    const double x0 = row->property("contentX").toDouble();
    click(item(QStringLiteral("rowForward"), item(QStringLiteral("rowHeader-0"))));
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(row->property("contentX").toDouble() - x0) > 300; }, 3s));
    ASSERT_TRUE(test::waitStill([&] { return row->property("contentItem").value<QQuickItem *>(); }))
        << "the rest of the 280 ms move";
    EXPECT_NEAR(std::abs(row->property("contentX").toDouble() - x0), 320, 1);

    // A poster opens the title page; "مشاهده کل" the query page with the row's preset.
    click(onScreen(QStringLiteral("posterTitle"), row));
    ASSERT_TRUE(test::waitUntil([&] { return screens()->state().back().name == QStringLiteral("/detail"); }));
    back();
    click(item(QStringLiteral("rowMore"), item(QStringLiteral("rowHeader-0"))));
    ASSERT_TRUE(test::waitUntil([&] { return topRoute() == QLatin1String("/query"); }));
    EXPECT_EQ(globalSearchOrder, QStringLiteral("7"));
    EXPECT_EQ(globalSuggestions, QStringLiteral("1"));
    resetSearchGlobals();
    back();

    // Delete a history entry: one request, one card fewer.
    QQuickItem *history = item(QStringLiteral("historyList"));
    ASSERT_NE(history, nullptr);
    const int cards = history->property("count").toInt();
    ASSERT_GT(cards, 1);
    ASSERT_TRUE(scrollTo(item(QStringLiteral("homeList")), QStringLiteral("historyDelete"), history));
    ASSERT_TRUE(m_demo.reset());
    click(onScreen(QStringLiteral("historyDelete"), history));
    ASSERT_TRUE(test::waitUntil([&] { return history->property("count").toInt() == cards - 1; }));
    EXPECT_EQ(requestsOf("removeFromViewList"), 1);

    // The top bar's button opens the notifications; a click marks an unread one read.
    click(item(QStringLiteral("notificationsButton")));
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("notification-0")) != nullptr; }));
    settleForPicture();
    shoot(QStringLiteral("notifications.png"));
    QQuickItem *first = item(QStringLiteral("notification-0"));
    ASSERT_NE(item(QStringLiteral("unreadMark"), first), nullptr);
    click(first);
    ASSERT_TRUE(test::waitUntil(
        [&] { return item(QStringLiteral("readMark"), item(QStringLiteral("notification-0"))) != nullptr; }));
    EXPECT_EQ(requestsOf("notification_read"), 1);
    // The read mark was sent well after the deletion: a reload of the history that the
    // deletion caused would stand before it in the log.
    EXPECT_EQ(requestsOf("getViewsv2"), 0);
    EXPECT_EQ(LocalStorageCore().read(LocalStorageCore::kSeenNotifications), nlohmann::json(5));
    settleForPicture();
    shoot(QStringLiteral("notifications_read.png"));
}

// A poster is decoded no larger than it shows, though its image item is anchored to a
// parent that learns its size later; the hover overlay (blur and plot) is made only for
// the hovered card, shows while the pointer stays and goes once it has left.
TEST_F(HomeScreens, PostersDecodeAtTheirShownSizeAndTheHoverRevealsThePlot)
{
    startShell({});
    ASSERT_TRUE(test::waitUntil(
        [&] { return item(QStringLiteral("rowList-0")) && posters(item(QStringLiteral("rowList-0"))) >= 5; }, 15s));
    ASSERT_TRUE(test::waitUntil([&] { return homeSettled(); })) << "the entrance animations end";
    QQuickItem *row = item(QStringLiteral("rowList-0"));
    std::vector<CachedImage *> images;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *it) {
        if (auto *img = qobject_cast<CachedImage *>(it); img && img->status() == CachedImage::Ready)
            images.push_back(img);
        for (auto *child : it->childItems())
            collect(child);
    };
    collect(row);
    ASSERT_GE(images.size(), 5u);
    const qreal dpr = m_view.effectiveDevicePixelRatio();
    for (CachedImage *img : images) {
        const QSize decoded = img->image().size();
        // Scaled to cover the item: one side fits it exactly, the other may stand out.
        EXPECT_TRUE(decoded.width() <= std::ceil(img->width() * dpr)
                    || decoded.height() <= std::ceil(img->height() * dpr))
            << decoded.width() << "x" << decoded.height() << " for " << img->width() << "x" << img->height();
    }
    EXPECT_EQ(item(QStringLiteral("coverBlur"), row), nullptr) << "no card at rest makes its overlay";

    QQuickItem *title = onScreen(QStringLiteral("posterTitle"), row);
    ASSERT_NE(title, nullptr);
    // The card is the row's delegate: the title's ancestor standing in the list's content.
    QQuickItem *card = title;
    while (card->parentItem() && card->parentItem() != row->property("contentItem").value<QQuickItem *>())
        card = card->parentItem();
    const auto plotShown = [&] {
        QQuickItem *plot = item(QStringLiteral("coverPlot"), card);
        return plot && plot->isVisible() && plot->parentItem()->opacity() > 0.99
               && !plot->property("text").toString().isEmpty();
    };
    // The overlay's blur is made off the event loop: slow when CI runs every window test
    // at once. A pointer that arrived while the card still moved is brought again.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        QTest::mouseMove(&m_view, QPoint(2, 2));
        test::waitFrames(&m_view);
        QTest::mouseMove(&m_view, card->mapToScene(QPointF(card->width() / 2, 100)).toPoint());
        shown = test::waitUntil(plotShown, 6s);
    }
    ASSERT_TRUE(shown);
    QQuickItem *blur = item(QStringLiteral("coverBlur"), card);
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->parentItem()->isVisible());
    EXPECT_GT(blur->parentItem()->height(), 0);
    EXPECT_EQ(item(QStringLiteral("coverBlur"), row), blur) << "only the hovered card";

    QTest::mouseMove(&m_view, QPoint(m_view.width() / 2, 5));
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("coverBlur"), card) == nullptr; }, 3s));
    EXPECT_EQ(item(QStringLiteral("coverPlot"), card), nullptr);
}

// The wheel scrolling the page under a resting pointer starts no card's hover effect
// (the blur would run for every card passing by); the card it stops under shows its
// overlay once the pointer moves on it. The pointer comes to rest over no card (the
// middle of the first row's header): a card it moved onto would rightly show its hover,
// and keep it while the first notches carry it along under the pointer.
TEST_F(HomeScreens, CardsScrolledUnderARestingPointerStayAtRest)
{
    startShell({});
    ASSERT_TRUE(test::waitUntil(
        [&] { return item(QStringLiteral("rowList-0")) && posters(item(QStringLiteral("rowList-0"))) >= 5; }, 15s));
    ASSERT_TRUE(test::waitUntil([&] { return homeSettled(); })) << "the entrance animations end";
    QQuickItem *list = item(QStringLiteral("homeList"));
    QQuickItem *header = item(QStringLiteral("rowHeader-0"));
    ASSERT_TRUE(header);
    const QPoint at = header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint();
    QTest::mouseMove(&m_view, at);
    // Overlays of cards the pointer crossed on its way run back to rest and go; one under
    // it would stay.
    test::waitFrames(&m_view);
    ASSERT_TRUE(test::waitUntil([&] { return overlaysAwayFrom(at) == 0; }, 5s));
    ASSERT_EQ(item(QStringLiteral("coverBlur")), nullptr) << "the pointer came to rest over a card";
    // A poster standing under the pointer.
    const std::function<CachedImage *(QQuickItem *)> posterUnder = [&](QQuickItem *it) -> CachedImage * {
        if (auto *img = qobject_cast<CachedImage *>(it);
            img && img->isVisible() && img->width() >= 150 && img->mapRectToScene(img->boundingRect()).contains(at))
            return img;
        for (auto *child : it->childItems())
            if (CachedImage *found = posterUnder(child))
                return found;
        return nullptr;
    };
    int stopsOnPosters = 0;
    for (int notch = 0; notch < 12 && stopsOnPosters < 2; ++notch) {
        test::wheelNotch(&m_view, at);
        ASSERT_TRUE(test::waitUntil([&] { return !list->property("moving").toBool(); }, 5s));
        // Past any overlay's run back to rest: those of cards carried away from the pointer
        // go; one of the card stopped under it would stay.
        test::waitFrames(&m_view);
        ASSERT_TRUE(test::waitUntil([&] { return overlaysAwayFrom(at) == 0; }, 5s));
        if (!posterUnder(list))
            continue;
        ++stopsOnPosters;
        EXPECT_EQ(item(QStringLiteral("coverBlur")), nullptr) << "after notch " << notch;
    }
    ASSERT_GT(stopsOnPosters, 0) << "the page never stopped with a poster under the pointer";

    if (posterUnder(list)) {
        QTest::mouseMove(&m_view, at + QPoint(3, 3));
        EXPECT_TRUE(test::waitUntil([&] { return item(QStringLiteral("coverBlur")) != nullptr; }, 6s));
    }
}

// The categories and the search results stand over the home page on a backdrop that
// takes the pointer: a poster under it shows no hover while the panel is open, and
// again does once it is closed. Opened, the search field has the keys at once.
TEST_F(HomeScreens, PanelsOverTheHomeTakeTheHover)
{
    startShell({});
    ASSERT_TRUE(test::waitUntil(
        [&] { return item(QStringLiteral("rowList-0")) && posters(item(QStringLiteral("rowList-0"))) >= 5; }, 15s));
    ASSERT_TRUE(test::waitUntil([&] { return homeSettled(); })) << "the entrance animations end";
    m_view.requestActivate(); // keys reach the active window only
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view));
    QQuickItem *row = item(QStringLiteral("rowList-0"));
    QQuickItem *title = onScreen(QStringLiteral("posterTitle"), row);
    ASSERT_NE(title, nullptr);
    QQuickItem *card = title;
    while (card->parentItem() && card->parentItem() != row->property("contentItem").value<QQuickItem *>())
        card = card->parentItem();
    const QPoint onPoster = card->mapToScene(QPointF(card->width() / 2, 100)).toPoint();
    const auto shownHere = [&](const QString &name) {
        QQuickItem *it = item(name);
        return it && it->isVisible() && it->opacity() > 0.99;
    };

    struct Case {
        const char *name;
        const char *panel;
        std::function<void()> open;
        const char *closer;
    };
    const Case cases[] = {
        {"categories", "categoriesPanel", [&] { click(item(QStringLiteral("categoriesButton"))); }, "categoriesButton"},
        {"search", "searchPanel",
         [&] {
             click(item(QStringLiteral("searchPill")));
             // Typed straight away, with no click in the field.
             const QString text = QStringLiteral("شب");
             for (const QChar c : text)
                 QTest::sendKeyEvent(QTest::Click, &m_view, Qt::Key_unknown, QString(c), Qt::NoModifier);
             QQuickItem *field = item(QStringLiteral("searchField"));
             ASSERT_TRUE(field);
             EXPECT_TRUE(field->hasActiveFocus()) << "the opened search has the keys";
             EXPECT_EQ(field->property("text").toString(), text);
         },
         "searchClose"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(test::waitUntil([&] { return shownHere(QString::fromLatin1(c.panel)); }, 10s));
        ASSERT_TRUE(test::waitStill([&] { return item(QString::fromLatin1(c.panel)); }));
        // The hand comes over the poster and moves on it.
        QTest::mouseMove(&m_view, QPoint(m_view.width() / 2, 5));
        test::waitFrames(&m_view);
        QTest::mouseMove(&m_view, onPoster);
        QTest::mouseMove(&m_view, onPoster + QPoint(3, 3));
        test::waitFrames(&m_view, 3);
        test::turnEventLoop(20);
        EXPECT_EQ(item(QStringLiteral("coverBlur")), nullptr) << "a poster under the panel answered the hover";
        settleForPicture();
        shoot(QStringLiteral("home_hover_under_") + QLatin1String(c.name) + QStringLiteral(".png"));

        click(item(QString::fromLatin1(c.closer)));
        ASSERT_TRUE(test::waitUntil([&] { return !shownHere(QString::fromLatin1(c.panel)); }));
        // Closed, the same poster answers the pointer again.
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            QTest::mouseMove(&m_view, QPoint(m_view.width() / 2, 5));
            test::waitFrames(&m_view);
            QTest::mouseMove(&m_view, onPoster);
            shown = test::waitUntil([&] { return item(QStringLiteral("coverBlur")) != nullptr; }, 6s);
        }
        EXPECT_TRUE(shown) << "the point is not over a poster";
        QTest::mouseMove(&m_view, QPoint(m_view.width() / 2, 5));
        ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("coverBlur")) == nullptr; }, 3s));
    }
}

// With the side bar open the content area is narrower: the categories panel and every
// tile of each kind stay inside it, none under the side bar or cut off at the edge.
TEST_F(HomeScreens, TheCategoriesFitBesideTheOpenSideBar)
{
    startShell({});
    ASSERT_TRUE(test::waitUntil([&] { return homeSettled(); })) << "the entrance animations end";
    QQuickItem *side = item(QStringLiteral("sideBar"));
    ASSERT_TRUE(side);
    const bool wasOpen = side->width() >= 200;
    if (!wasOpen) {
        click(item(QStringLiteral("sideBarToggle")));
        ASSERT_TRUE(test::waitUntil([&] { return side->width() == 200; }, 3s));
    }
    QQuickItem *content = item(QStringLiteral("contentArea"));
    const QRectF room = content->mapRectToScene(content->boundingRect());
    const auto inside = [](const QRectF &outer, const QRectF &inner) {
        return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5
               && inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
    };
    const auto rectOf = [](QQuickItem *it) { return it->mapRectToScene(it->boundingRect()); };
    click(item(QStringLiteral("categoriesButton")));
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("categoriesPanel")) != nullptr; }));

    struct Case {
        int kind;
        const char *tile;
        const char *picture;
    };
    const Case cases[] = {
        {2, "categoryGenre-", "categories_side_open_film_genres.png"},
        {1, "categoryGenre-", "categories_side_open_series_genres.png"},
        {0, "categoryEntry-", "categories_side_open_lists.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        click(item(QStringLiteral("categoryKind-%1").arg(c.kind)));
        const QString first = QLatin1String(c.tile) + QLatin1Char('0');
        ASSERT_TRUE(test::waitUntil([&] { return item(first) != nullptr; }));
        ASSERT_TRUE(test::waitStill([&] { return item(first); }));
        QQuickItem *panel = item(QStringLiteral("categoriesPanel"));
        const QRectF box = rectOf(panel);
        EXPECT_TRUE(inside(room, box)) << "panel x " << box.x() << " width " << box.width() << " in x " << room.x()
                                       << " width " << room.width();
        int tiles = 0;
        for (QQuickItem *tile; (tile = item(QLatin1String(c.tile) + QString::number(tiles))); ++tiles)
            EXPECT_TRUE(inside(box, rectOf(tile))) << c.tile << tiles << " at x " << rectOf(tile).x();
        EXPECT_GT(tiles, 3);
        settleForPicture();
        shoot(QString::fromLatin1(c.picture));
    }
    click(item(QStringLiteral("categoriesButton")));
    // The side bar's state outlives this shell: leave it as the other tests find it.
    if (!wasOpen) {
        click(item(QStringLiteral("sideBarToggle")));
        ASSERT_TRUE(test::waitUntil([&] { return side->width() == 60; }, 3s));
    }
}

TEST_F(HomeScreens, TheFixedLayoutShowsItsSliderFromTheLeft)
{
    startShell({QStringLiteral("--home-layout"), QStringLiteral("fixed")});
    QQuickItem *slider = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            slider = item(QStringLiteral("rowList-0"));
            return slider && posters(slider) >= 5;
        },
        15s));
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("historyCard-0")) != nullptr; }, 10s));
    // The first suggestion stands at the left end.
    QQuickItem *firstCard = item(QStringLiteral("sliderTitle"), slider)->parentItem()->parentItem();
    EXPECT_LT(firstCard->mapToScene({0, 0}).x(), slider->mapToScene({0, 0}).x() + 40);
    ASSERT_TRUE(test::waitUntil([&] { return homeSettled(); })) << "the entrance animations end";
    shoot(QStringLiteral("home_fixed.png"));
    click(item(QStringLiteral("rowMore"), item(QStringLiteral("rowHeader-0"))));
    ASSERT_TRUE(test::waitUntil([&] { return topRoute() == QLatin1String("/query"); }));
    resetSearchGlobals();
}

// The home page left for the dashboard as soon as its first row shows, and come back to:
// the program closed at once, while the home's rows build their cards again, leaves no
// card building (one made in a context already gone prints a warning, and the window
// tests fail on it).
class HomeLeftEarly : public test::AppWindow<HomeLeftEarly> { };

QStringList s_deadCards;
QtMessageHandler s_beforeDeadCards = nullptr;
void recordDeadCards(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("destroyed during incubation")))
        s_deadCards << message;
    if (s_beforeDeadCards)
        s_beforeDeadCards(type, context, message);
}

TEST_F(HomeLeftEarly, ClosingWithTheHomeLeftEarlyLeavesNoCardBuilding)
{
    startApp(QStringLiteral("tok-left-early"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("rowList-0")) != nullptr; }, 20s));
    click(QStringLiteral("userBox"));
    ASSERT_TRUE(test::waitUntil([] { return screens().lenghtOfScreens() == 2; }, 10s));
    click(QStringLiteral("backButton"));
    ASSERT_TRUE(test::waitUntil([] { return screens().lenghtOfScreens() == 1; }, 10s));
    // Closed inside the test, each line it prints read.
    s_deadCards.clear();
    s_beforeDeadCards = qInstallMessageHandler(recordDeadCards);
    delete s_engine;
    s_engine = nullptr;
    s_window = nullptr;
    test::turnEventLoop(20);
    qInstallMessageHandler(s_beforeDeadCards);
    EXPECT_TRUE(s_deadCards.isEmpty()) << s_deadCards.join(QLatin1Char('\n')).toStdString();
}

} // namespace
