// The title page in the real root window under Xvfb, signed in against the demo
// service, reached from the home page's watch history: its header and sections, an
// episode through both choosers, and "ادامه تماشا". Screenshots go to build/screenshots/.
#include "../details/title_fixture.h"
#include "app_window_fixture.h"
#include "catalogue/catalogue.h"
#include "core/app/velmorin_app.h"
#include "core/images/cached_image.h"
#include "core/log/app_logger.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/ui/snack_mixin.h"
#include "demo_app_fixture.h"
#include "demo_shell_fixture.h"
#include "details/comments/comments_page_controller.h"
#include "details/title/details_page_controller.h"
#include "playback/engine/mpv_player.h"
#include "playback/play/play_page_state.h"
#include "shell/app/startup.h"
#include "shell/routes/navigator.h"
#include "shell/shell_module.h"
#include "splash_fixture.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <cstdlib>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

class TitleWindow : public test::AppWindow<TitleWindow> {
protected:
    static void SetUpTestSuite() { startApp(QStringLiteral("tok-title")); }

    void SetUp() override
    {
        ASSERT_TRUE(test::waitUntil([] { return homePosters() >= 5; }, 20s));
    }
    // Back to the home page by the shell's back button, as a person leaves.
    void TearDown() override
    {
        auto screens = state::ProviderContainer::instance().read(screensProvider);
        while (screens->lenghtOfScreens() > 1) {
            const int before = screens->lenghtOfScreens();
            click(QStringLiteral("backButton"));
            ASSERT_TRUE(test::waitUntil([&] { return screens->lenghtOfScreens() == before - 1; }));
        }
        EXPECT_TRUE(test::waitIdle(s_window)) << "the home page comes to rest";
    }

    static QQuickItem *root() { return s_window->contentItem(); }
    static QQuickItem *item(const QString &name, QQuickItem *in = nullptr)
    {
        return test::findItem(in ? in : root(), name);
    }
    static bool onWindow(QQuickItem *it)
    {
        if (!it || !it->isVisible())
            return false;
        const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        return c.x() > 0 && c.y() > 0 && c.x() < s_window->width() && c.y() < s_window->height();
    }
    static void click(QQuickItem *it)
    {
        ASSERT_TRUE(onWindow(it)) << (it ? it->objectName().toStdString() : std::string("(none)"));
        test::clickResting(it);
    }
    static void click(const QString &name, QQuickItem *in = nullptr)
    {
        ASSERT_TRUE(test::waitUntil([&] { return onWindow(item(name, in)); })) << name.toStdString();
        test::clickResting([&] { return onWindow(item(name, in)) ? item(name, in) : nullptr; });
    }
    static void shoot(const QString &name)
    {
        QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
        const QImage shot = s_window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        shot.save(QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/") + name);
    }
    static int posters(QQuickItem *in)
    {
        int n = 0;
        if (!in)
            return 0;
        if (auto *img = qobject_cast<CachedImage *>(in); img && onWindow(img) && img->status() == CachedImage::Ready)
            ++n;
        for (auto *child : in->childItems())
            n += posters(child);
        return n;
    }
    static int homePosters()
    {
        QQuickItem *row = item(QStringLiteral("rowList-0"));
        return row ? posters(row) : 0;
    }
    // The home page's poster cards whose middle shows inside their row, on the window
    // unless `shown` is false (a row made while its page still slides in).
    static QList<QQuickItem *> cardsIn(QQuickItem *row, QQuickItem *in = nullptr, bool shown = true)
    {
        QList<QQuickItem *> out;
        if (!in)
            in = row;
        for (auto *child : in->childItems()) {
            if (child->metaObject()->indexOfProperty("filmCard") >= 0
                && (shown ? onWindow(child) : child->isVisible())) {
                const QPointF c = child->mapToItem(row, QPointF(child->width() / 2, child->height() / 2));
                if (c.x() > 0 && c.x() < row->width())
                    out.push_back(child);
            }
            out += cardsIn(row, child, shown);
        }
        return out;
    }
    // Waits until the home page's entrance animations have ended.
    static bool homeSettled()
    {
        QQuickItem *page = item(QStringLiteral("homePage"));
        return page && page->property("heroScale").toReal() == 1 && page->property("sectionOpacity").toReal() == 1
               && page->property("sectionRise").toReal() == 0;
    }
    // The title page's entrance and its section's change have run to their end.
    static bool titleSettled()
    {
        QQuickItem *page = titlePage();
        if (!page)
            return false;
        for (const char *progress : {"heroProgress", "contentProgress", "menuProgress", "sectionProgress"})
            if (page->property(progress).toReal() != 1)
                return false;
        return true;
    }
    // Waits for the window to draw nothing more before a picture; an animation that never
    // ends (a message's countdown) only makes the picture wait its time-out.
    static void settleForPicture() { test::waitIdle(s_window, 250ms, 3s); }
    static QUrl topScreenUrl()
    {
        return state::ProviderContainer::instance().read(screensProvider)->state().back().url;
    }
    // The title page on top of the shell's stack.
    static QQuickItem *titlePage()
    {
        const auto screens = state::ProviderContainer::instance().read(screensProvider)->state();
        QQuickItem *screen = item(QStringLiteral("screen-%1").arg(screens.back().id));
        return screen ? item(QStringLiteral("detailsPage"), screen) : nullptr;
    }
    static details::DetailsPageController *controller()
    {
        QQuickItem *page = titlePage();
        return page ? page->property("controller").value<details::DetailsPageController *>() : nullptr;
    }
    static QQuickItem *playPage()
    {
        QQuickItem *nav = item(QStringLiteral("navigator"));
        auto *top = nav ? nav->property("currentItem").value<QQuickItem *>() : nullptr;
        return top && top->objectName() == QLatin1String("playPage") ? top : nullptr;
    }
    // Waits for the play page to play, then for its picture to move.
    static void expectPlaying(const QString &path)
    {
        ASSERT_TRUE(test::waitUntil([] { return playPage() != nullptr; }, 10s));
        QQuickItem *page = playPage();
        auto *state = page->property("playState").value<PlayPageState *>();
        auto *player = page->property("player").value<MpvPlayer *>();
        ASSERT_TRUE(state && player);
        ASSERT_TRUE(
            test::waitUntil([&] { return !state->isLoading() && player->playing() && player->position() > 0; }, 20s));
        EXPECT_TRUE(state->currentUrl().path().startsWith(path)) << state->currentUrl().toString().toStdString();
        const QImage first = s_window->grabWindow();
        EXPECT_TRUE(test::waitUntil(
            [&] {
                test::waitFrames(s_window, 1, 1s);
                return test::changedShare(first, s_window->grabWindow()) > 0.01;
            },
            10s))
            << "the video's frames change";
    }
    // Back from the player by its own back arrow. The demo's episodes last 6 s, so the
    // next one may start loading just as the arrow is clicked: its loading layer then
    // covers the bar and takes the click, and a person presses that layer's own way out.
    static void backFromPlayer()
    {
        const auto left = [] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); };
        for (int attempt = 0; attempt < 3 && !left(); ++attempt) {
            QQuickItem *page = playPage();
            ASSERT_NE(page, nullptr);
            QQuickItem *loading = item(QStringLiteral("loadingLayer"), page);
            if (loading && loading->isVisible()) {
                click(QStringLiteral("loadingBack"), page);
            } else {
                QTest::mouseMove(s_window, QPoint(600, 300));
                test::waitFrames(s_window);
                QTest::mouseMove(s_window, QPoint(620, 320));
                click(QStringLiteral("overlayBack"), page);
            }
            if (::testing::Test::HasFatalFailure())
                return;
            test::waitUntil(left, 4s);
        }
        ASSERT_TRUE(left()) << "the player's back arrow leaves the player";
        EXPECT_TRUE(test::waitStill([] { return titlePage(); })) << "the title page comes back to rest";
    }
    // The series' history card opens its title's page and, above it, resumes the episode
    // through the resume helper; back from the player lands on the title page: the demo's
    // series of two seasons.
    static void openHistoryTitle()
    {
        ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("historyCard-0")) != nullptr; }, 10s));
        // The service lists the titles watched since first: find the series by its id.
        static const QString series = item(QStringLiteral("historyCard-0"))->property("postID").toString();
        // The row's later cards are made between frames after the first is drawn.
        QQuickItem *card = nullptr;
        test::waitUntil(
            [&] {
                for (int i = 0; i < 18 && !card; ++i) {
                    QQuickItem *c = item(QStringLiteral("historyCard-%1").arg(i));
                    if (c && c->property("postID").toString() == series)
                        card = c;
                }
                return card != nullptr;
            },
            10s);
        ASSERT_NE(card, nullptr) << "the series is in the history";
        QQuickItem *list = item(QStringLiteral("homeList"));
        for (int i = 0; i < 20 && !onWindow(item(QStringLiteral("historyPoster"), card)); ++i) {
            const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
            test::wheelNotch(s_window, at);
            test::waitStill([card] { return card; });
        }
        click(QStringLiteral("historyPoster"), card);
        ASSERT_TRUE(test::waitUntil([] { return controller() && controller()->ready(); }, 10s));
        ASSERT_TRUE(test::waitUntil(
            [] {
                QQuickItem *page = playPage();
                auto *state = page ? page->property("playState").value<PlayPageState *>() : nullptr;
                return state && !state->isLoading();
            },
            20s))
            << "the history entry resumes in the player";
        backFromPlayer();
        ASSERT_TRUE(test::waitUntil(titleSettled, 10s)) << "the title page's entrance ends";
    }
};

} // namespace

TEST_F(TitleWindow, HeaderMenuAndSections)
{
    openHistoryTitle();
    QQuickItem *page = titlePage();
    ASSERT_TRUE(test::waitUntil([&] { return posters(page) >= 2; }, 10s)) << "cover and poster painted";
    // Back from the player the header comes in again; a loaded machine draws it later.
    for (const char *name : {"detailsHeading", "playButton", "continueButton", "newEpisodeButton"})
        EXPECT_TRUE(test::waitUntil([&] { return onWindow(item(QString::fromLatin1(name), page)); }, 10s)) << name;
    shoot(QStringLiteral("title_page.png"));

    // The information section by its menu item; the page scrolls to the menu.
    click(QStringLiteral("menuItem_2"), page);
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(item(QStringLiteral("informationPage"), page)); }));
    ASSERT_TRUE(test::waitStill([page] { return item(QStringLiteral("informationPage"), page); }))
        << "the scroll to it ends";
    EXPECT_EQ(controller()->selectedSection(), 2);
    shoot(QStringLiteral("title_information.png"));
}

// The users' lists section: each list's card inside the page's margins, with its
// pictures, title and owner; a click on a card opens that list's items page.
TEST_F(TitleWindow, AUsersListCardOpensThatListsItems)
{
    openHistoryTitle();
    QQuickItem *page = titlePage();
    ASSERT_FALSE(controller()->lists().isEmpty()) << "the demo's series has users' lists";
    const QVariant first = controller()->lists().front();
    const auto member = [&](const char *name) {
        return first.metaType()
            .metaObject()
            ->property(first.metaType().metaObject()->indexOfProperty(name))
            .readOnGadget(first.constData());
    };
    click(QStringLiteral("menuItem_4"), page);
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(item(QStringLiteral("listCard_0"), page)); }));
    QQuickItem *card = item(QStringLiteral("listCard_0"), page);
    // Down the page by the wheel, as a person does, until the whole card shows.
    for (int i = 0; i < 20 && card->mapRectToScene(card->boundingRect()).bottom() > s_window->height(); ++i) {
        test::wheelNotch(s_window, page->mapToScene(QPointF(page->width() / 2, page->height() / 2)));
        test::waitStill([&] { return card; });
    }
    test::waitStill([&] { return card; });
    ASSERT_TRUE(test::waitUntil([&] { return posters(card) >= 1; }, 10s)) << "the list's pictures are painted";
    EXPECT_EQ(item(QStringLiteral("watchlistCardTitle"), card)->property("text"), member("title").toString());
    EXPECT_EQ(item(QStringLiteral("watchlistCardOwner"), card)->property("text"), member("userName").toString());
    const QRectF area = page->mapRectToScene(QRectF(16, 0, page->width() - 32, page->height()));
    const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    EXPECT_GE(cardRect.left(), area.left() - 0.5);
    EXPECT_LE(cardRect.right(), area.right() + 0.5);
    shoot(QStringLiteral("title_users_lists.png"));

    click(card);
    ASSERT_TRUE(test::waitUntil([] {
        return topScreenUrl() == pages::PageRegistry::instance().find(QStringLiteral("WatchlistItemsPage"))->page;
    }));
    const auto screens = state::ProviderContainer::instance().read(screensProvider)->state();
    EXPECT_EQ(screens.back().arguments.value(QStringLiteral("listId")).toString(), member("id").toString());
    QQuickItem *itemsPage = item(QStringLiteral("watchlistItemsPage"),
                                 item(QStringLiteral("screen-%1").arg(screens.back().id)));
    ASSERT_NE(itemsPage, nullptr);
    EXPECT_EQ(itemsPage->property("listId").toString(), member("id").toString());
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(item(QStringLiteral("watchlistItem-0"), itemsPage)); }, 10s))
        << "the list's titles are shown";
    shoot(QStringLiteral("title_users_list_items.png"));
}

TEST_F(TitleWindow, AnEpisodeThroughBothChoosers)
{
    openHistoryTitle();
    QQuickItem *page = titlePage();
    EXPECT_TRUE(onWindow(item(QStringLiteral("newEpisodeButton"), page)));
    click(QStringLiteral("playButton"), page);
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("seasonTile_0"))); }, 10s));
    settleForPicture();
    shoot(QStringLiteral("title_season_chooser.png"));

    click(QStringLiteral("seasonTile_0"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("episodeTile_1"))); }, 10s));
    settleForPicture();
    shoot(QStringLiteral("title_episode_chooser.png"));
    // Its arrow closes only the episodes; a season click opens them again.
    click(item(QStringLiteral("chooserBack"), item(QStringLiteral("episodeChooser"))));
    ASSERT_TRUE(test::waitUntil([] { return !item(QStringLiteral("episodeChooser")); }));
    EXPECT_TRUE(controller()->seasonChooserOpen());
    click(QStringLiteral("seasonTile_0"));
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("episodeTile_1"))); }, 10s));
    ASSERT_TRUE(test::waitStill([] { return item(QStringLiteral("episodeChooser")); }))
        << "the episodes' panel slides in";

    click(QStringLiteral("episodeTile_1"));
    ASSERT_TRUE(test::waitUntil(
        [] { return !item(QStringLiteral("seasonChooser")) && !item(QStringLiteral("episodeChooser")); }));
    expectPlaying(QStringLiteral("/media/clips/clip_"));
    auto *state = playPage()->property("playState").value<PlayPageState *>();
    EXPECT_EQ(state->currentUrl().query(), QStringLiteral("s=1&e=2")) << "the second episode of the first season";
    backFromPlayer();
}

TEST_F(TitleWindow, HistoryTitleResumedByContinueWatching)
{
    openHistoryTitle();
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("continueButton"), titlePage())); }, 10s));
    click(QStringLiteral("continueButton"), titlePage());
    // The demo's last place of a series: the second episode of the first season, at 4 s.
    // Its clip lasts 6 s, so on a slow machine the next episode may already play by the
    // time the picture is seen to move: the episode is read as the player first loads it.
    ASSERT_TRUE(test::waitUntil([] { return playPage() != nullptr; }, 10s));
    auto *state = playPage()->property("playState").value<PlayPageState *>();
    ASSERT_NE(state, nullptr);
    QStringList episodes;
    const auto note = [&] {
        const QUrl url = state->currentUrl();
        if (url.path().startsWith(QLatin1String("/media/clips/clip_"))
            && (episodes.isEmpty() || episodes.last() != url.query()))
            episodes << url.query();
    };
    note();
    QObject watching;
    QObject::connect(state, &PlayPageState::changed, &watching, note);
    expectPlaying(QStringLiteral("/media/clips/clip_"));
    ASSERT_FALSE(episodes.isEmpty());
    EXPECT_EQ(episodes.first(), QStringLiteral("s=1&e=2")) << episodes.join(' ').toStdString();
    shoot(QStringLiteral("title_episode_playing.png"));
    backFromPlayer();
}

// A home-row poster clicked once with the pointer opens its title; a film plays from there.
TEST_F(TitleWindow, AHomePosterOpensItsTitleAndAFilmPlays)
{
    ASSERT_TRUE(test::waitUntil(homeSettled, 5s));
    QQuickItem *row = item(QStringLiteral("rowList-0"));
    QQuickItem *film = nullptr;
    for (QQuickItem *card : cardsIn(row)) {
        if (!card->property("item").toMap().contains(QStringLiteral("season"))) {
            film = card;
            break;
        }
    }
    ASSERT_NE(film, nullptr) << "a film in the first row";
    const QString postID = film->property("item").toMap().value(QStringLiteral("postID")).toString();
    // The card's title stands inside its card.
    QQuickItem *title = item(QStringLiteral("posterTitle"), film);
    ASSERT_NE(title, nullptr);
    const QRectF cardRect = film->mapRectToScene(QRectF(0, 0, film->width(), film->height()));
    EXPECT_TRUE(cardRect.contains(title->mapToScene(QPointF(title->width() / 2, title->height() / 2))));

    click(film);
    ASSERT_TRUE(test::waitUntil([] { return controller() && controller()->ready(); }, 10s))
        << "one click opens the title";
    EXPECT_EQ(topScreenUrl(), pages::PageRegistry::instance().find(QStringLiteral("/detail"))->page);
    EXPECT_EQ(controller()->postID(), postID);
    ASSERT_TRUE(test::waitUntil(titleSettled, 10s)) << "the title page's entrance ends";
    ASSERT_TRUE(test::waitUntil([] { return posters(titlePage()) >= 2; }, 10s)) << "cover and poster painted";
    shoot(QStringLiteral("title_from_poster.png"));

    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("playButton"), titlePage())); }, 10s));
    EXPECT_EQ(item(QStringLiteral("playButton"), titlePage())->property("label").toString(),
              QStringLiteral("تماشای آنلاین"));
    click(QStringLiteral("playButton"), titlePage());
    ASSERT_TRUE(test::waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/player"); }, 10s));
    expectPlaying(QStringLiteral("/media/"));
    shoot(QStringLiteral("title_film_playing.png"));
    backFromPlayer();
}

// Two clicks on the shell's home button handled in one turn of the event loop, as a
// quick user's queued clicks are: the first new home page dies before its deferred
// entrance step runs.
TEST_F(TitleWindow, TwoQuickClicksOnTheHomeButton)
{
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("homeEntry"))); }));
    QQuickItem *home = item(QStringLiteral("homeEntry"));
    const QPointF at = home->mapToScene(QPointF(home->width() / 2, home->height() / 2));
    // Queued as the platform's input is, then delivered in one go.
    const QPointF global = s_window->mapToGlobal(at);
    ulong time = QDateTime::currentMSecsSinceEpoch() & 0xffffff;
    for (int i = 0; i < 2; ++i, time += 2000) {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            auto *event = new QMouseEvent(type, at, at, global, Qt::LeftButton,
                                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
            event->setTimestamp(time + (type == QEvent::MouseButtonPress ? 0 : 50));
            QCoreApplication::postEvent(s_window, event);
        }
    }
    ASSERT_TRUE(test::waitUntil([] { return homePosters() >= 5; }, 20s));
    ASSERT_TRUE(test::waitUntil(homeSettled, 5s)) << "the entrance ran";
    EXPECT_EQ(state::ProviderContainer::instance().read(screensProvider)->lenghtOfScreens(), 1);
}

// A message shown while a chooser is open stands above it: a series refused online play
// opens its season chooser and shows the subscription message at the same time.
TEST_F(TitleWindow, AMessageShowsAboveTheChoosers)
{
    openHistoryTitle();
    while (SnackMixin::instance().isVisible())
        SnackMixin::instance().dismissCurrent();
    const test::Json refused = test::onlinePlayJson(test::Json::array({test::season(3, "1")}), false);
    ASSERT_TRUE(s_boot->demo.script(QStringLiteral("getonlineplay"), 200, refused, 0, {}, 1));
    click(QStringLiteral("playButton"), titlePage());
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("seasonTile_0"))); }, 10s));
    ASSERT_TRUE(test::waitUntil([] { return SnackMixin::instance().isVisible(); }));
    EXPECT_EQ(SnackMixin::instance().text(), QStringLiteral("برای دسترسی به این بخش نیاز به اشتراک می باشد"));
    ASSERT_TRUE(test::waitStill([] { return item(QStringLiteral("snackBar")); })) << "the bar's slide";
    ASSERT_TRUE(test::waitStill([] {
        return item(QStringLiteral("chooserPanel"), item(QStringLiteral("seasonChooser")));
    })) << "the panel's slide";
    test::waitFrames(s_window);

    QQuickItem *bar = item(QStringLiteral("snackBar"));
    QQuickItem *panel = item(QStringLiteral("chooserPanel"), item(QStringLiteral("seasonChooser")));
    ASSERT_TRUE(bar && panel);
    const QRectF barRect = bar->mapRectToScene(bar->boundingRect());
    ASSERT_TRUE(barRect.intersects(panel->mapRectToScene(panel->boundingRect()))) << "the bar lies where the panel is";
    // The bar's own colour shows along its top edge, above the panel and its backdrop.
    const QImage shot = s_window->grabWindow();
    const qreal dpr = shot.devicePixelRatio();
    const QColor expected = QColor::fromRgb(SnackMixin::kErrorColor);
    for (qreal share : {0.3, 0.5, 0.7}) {
        const QPointF at(barRect.left() + barRect.width() * share, barRect.top() + 5);
        const QColor got = shot.pixelColor((at * dpr).toPoint());
        EXPECT_LT(std::abs(got.red() - expected.red()) + std::abs(got.green() - expected.green())
                      + std::abs(got.blue() - expected.blue()),
                  24)
            << "at " << at.x() << "," << at.y() << ": " << got.name().toStdString();
    }
    shoot(QStringLiteral("title_chooser_message.png"));

    // The chooser still takes its own clicks: its arrow closes it.
    click(item(QStringLiteral("chooserBack"), item(QStringLiteral("seasonChooser"))));
    ASSERT_TRUE(test::waitUntil([] { return !item(QStringLiteral("seasonChooser")); }));
    while (SnackMixin::instance().isVisible())
        SnackMixin::instance().dismissCurrent();
}

// The shell as it first shows: the landing page slides in while its home page runs its
// entrance. A poster clicked then opens its title, as any later click does.
class TitleWindowAtStart : public TitleWindow {
protected:
    void SetUp() override { }
};

TEST_F(TitleWindowAtStart, APosterClickedDuringTheHomeEntranceOpensItsTitle)
{
    // Every frame is looked at as it is drawn, after its animations moved: the first row
    // has its cards in a frame drawn before the entrance ended, however slow the machine,
    // since the page makes that row before the entrance starts.
    bool cardsDuringEntrance = false;
    QObject frames;
    QObject::connect(s_window, &QQuickWindow::afterAnimating, &frames, [&] {
        if (cardsDuringEntrance)
            return;
        QQuickItem *page = item(QStringLiteral("homePage"));
        QQuickItem *row = item(QStringLiteral("rowList-0"));
        if (page && row && page->property("heroScale").toReal() < 1 && !cardsIn(row, row, false).isEmpty())
            cardsDuringEntrance = true;
    });
    QQuickItem *card = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            QQuickItem *row = item(QStringLiteral("rowList-0"));
            const QList<QQuickItem *> cards = row ? cardsIn(row) : QList<QQuickItem *>();
            card = cards.isEmpty() ? nullptr : cards.front();
            return card != nullptr;
        },
        20s));
    EXPECT_TRUE(cardsDuringEntrance) << "the first row's cards came after the home entrance ended";
    const QString postID = card->property("item").toMap().value(QStringLiteral("postID")).toString();
    click(card);
    ASSERT_TRUE(test::waitUntil([] { return controller() != nullptr; }, 5s)) << "the click opened the title";
    EXPECT_EQ(controller()->postID(), postID);
    ASSERT_TRUE(test::waitUntil([] { return controller()->ready(); }, 10s));
}

namespace {

// The demo's comment count of a title, by its place in the catalogue.
int demoComments(const QString &postID)
{
    const auto &titles = demo::catalogue::titles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (QString::number(titles[i].postId) == postID)
            return i == titles.size() - 1 ? 120 : (i % 5 == 1 ? 8 : 3 + int(i % 5) * 3);
    }
    return 0;
}

} // namespace

// A title opened from the home page: like (spinner, tint), wishlist, comments with "more",
// a spoiler, a reply, the floating button's sheet and the questions, all by the pointer.
TEST_F(TitleWindow, LikeWishlistCommentsAndQuestions)
{
    ASSERT_TRUE(s_boot->demo.reset());
    // Wheels the title page until the item shows whole inside it, downwards or back up; the
    // shell's bars cover the window's edges, so the window's own bounds are not enough.
    const auto scrollTo = [](QQuickItem *it) {
        QQuickItem *flick = item(QStringLiteral("detailsScroll"), titlePage());
        ASSERT_NE(flick, nullptr);
        ASSERT_NE(it, nullptr);
        const QPointF at = flick->mapToScene(QPointF(flick->width() / 2, flick->height() / 2));
        const QRectF view = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()))
                                .intersected(QRectF(0, 0, s_window->width(), s_window->height()));
        for (int i = 0; i < 60; ++i) {
            const QRectF r = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
            if (it->isVisible() && r.top() > view.top() && r.bottom() < view.bottom() - 10)
                break;
            test::wheelNotch(s_window, at, r.top() <= view.top() ? 120 : -120);
            test::waitStill([it] { return it; }, 40ms);
        }
        ASSERT_TRUE(test::waitStill([it] { return it; }, 150ms)) << "the flick settles";
    };
    const auto comments = [] { return item(QStringLiteral("commentsPage"), titlePage()); };
    const auto commentCells = [&] {
        auto *c = comments() ? comments()->property("controller").value<details::CommentsPageController *>() : nullptr;
        return c ? int(c->rows().rows().size()) : 0;
    };

    // A title of the home's first row with more than a page of comments.
    ASSERT_TRUE(test::waitUntil(homeSettled, 5s));
    QQuickItem *chosen = nullptr;
    for (QQuickItem *card : cardsIn(item(QStringLiteral("rowList-0")))) {
        const int n = demoComments(card->property("item").toMap().value(QStringLiteral("postID")).toString());
        if (n > 5 && n < 100) {
            chosen = card;
            break;
        }
    }
    ASSERT_NE(chosen, nullptr) << "a title with a second page of comments";
    click(chosen);
    ASSERT_TRUE(test::waitUntil([] { return controller() && controller()->ready(); }, 10s));
    ASSERT_TRUE(test::waitUntil(titleSettled, 10s)) << "the title page's entrance ends";
    QQuickItem *page = titlePage();
    const QString postID = controller()->postID();

    // Like: a spinner while the reply is delayed, then the tinted icon.
    ASSERT_TRUE(
        s_boot->demo.script(QStringLiteral("likeDisLikePost"), 200,
                            {{"status", true},
                             {"data", {{"like_status", "liked"}, {"percent_like", "77"}, {"count_total", 400}}}},
                            1200, {}, 1));
    QQuickItem *serviceBox = item(QStringLiteral("serviceBox"), page);
    QQuickItem *like = item(QStringLiteral("likeButton"), serviceBox);
    ASSERT_NE(like, nullptr);
    click(like);
    ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("spinner"), like)->isVisible(); }));
    EXPECT_TRUE(controller()->likeLoading());
    shoot(QStringLiteral("title_like_waiting.png"));
    click(item(QStringLiteral("dislikeButton"), serviceBox)); // disabled while waiting
    ASSERT_TRUE(test::waitUntil([] { return !controller()->likeLoading(); }, 5s));
    EXPECT_EQ(controller()->likeStatus(), "liked");
    EXPECT_FALSE(item(QStringLiteral("spinner"), like)->isVisible());
    EXPECT_EQ(
        item(QStringLiteral("ratingValue"), item(QStringLiteral("serviceBox"), page))->property("text").toString(),
        "77%");
    // The real demo (which had no vote yet): a like, a dislike, a like again.
    click(like);
    ASSERT_TRUE(test::waitUntil([] { return !controller()->likeLoading(); }));
    EXPECT_EQ(controller()->likeStatus(), "liked");
    click(QStringLiteral("dislikeButton"), serviceBox);
    ASSERT_TRUE(test::waitUntil([] { return controller()->likeStatus() == "disliked"; }));
    click(like);
    ASSERT_TRUE(test::waitUntil([] { return controller()->likeStatus() == "liked" && !controller()->likeLoading(); }));

    // The wishlist glyph turns accent.
    EXPECT_FALSE(controller()->actions().value("inWishlist").toBool());
    click(QStringLiteral("wishlistButton"), page);
    ASSERT_TRUE(test::waitUntil([] { return controller()->actions().value("inWishlist").toBool(); }));
    settleForPicture();
    shoot(QStringLiteral("title_liked_in_wishlist.png"));
    bool refilled = false;
    for (const auto &r : s_boot->demo.requests())
        refilled = refilled || (r["path"] == "PrivateWatchListv2" && r["params"]["action"] == "wishlist");
    EXPECT_TRUE(refilled);

    // The comments, and "more" until the end.
    click(QStringLiteral("menuItem_5"), page);
    ASSERT_TRUE(test::waitUntil([&] { return comments() && commentCells() == 5; }, 10s));
    EXPECT_TRUE(onWindow(item(QStringLiteral("sendCommentButton"), page)));
    ASSERT_TRUE(test::waitUntil(titleSettled, 10s)) << "the comments' section comes in";
    const int total = demoComments(postID);
    while (commentCells() < total) {
        const int before = commentCells();
        QQuickItem *more = item(QStringLiteral("moreComments"), comments());
        ASSERT_TRUE(more && more->isVisible()) << before;
        scrollTo(more);
        click(more);
        ASSERT_TRUE(test::waitUntil([&] { return commentCells() > before; }, 10s));
        test::waitFrames(s_window); // the columns place the new cells
    }
    test::waitFrames(s_window);
    EXPECT_FALSE(item(QStringLiteral("moreComments"), comments())->isVisible());

    // A spoiler revealed, its nested neighbours beside it.
    QQuickItem *spoiler = item(QStringLiteral("comment_3"), comments());
    ASSERT_NE(spoiler, nullptr);
    QQuickItem *reveal = item(QStringLiteral("revealSpoiler"), spoiler);
    ASSERT_TRUE(reveal && reveal->isVisible());
    scrollTo(item(QStringLiteral("comment_0"), comments()));
    scrollTo(reveal);
    shoot(QStringLiteral("comments_spoiler_hidden.png"));
    click(reveal);
    ASSERT_TRUE(test::waitUntil([&] { return !item(QStringLiteral("spoilerBlur"), spoiler)->isVisible(); }));
    EXPECT_FALSE(reveal->isVisible());
    scrollTo(item(QStringLiteral("comment_0"), comments()));
    shoot(QStringLiteral("comments_spoiler_revealed.png"));

    // The comment sheet's parts: the title page keeps a hidden sheet of its own besides
    // the one shown, so the shown one is looked for.
    const auto shown = [](const QString &name) -> QQuickItem * {
        QQuickItem *first = nullptr;
        QList<QQuickItem *> todo{root()};
        while (!todo.isEmpty()) {
            QQuickItem *it = todo.takeFirst();
            if (it->objectName() == name) {
                if (onWindow(it))
                    return it;
                if (!first)
                    first = it;
            }
            todo.append(it->childItems());
        }
        return first;
    };

    // A reply to a reply, typed and sent.
    QQuickItem *nested = item(QStringLiteral("replyButton"),
                              item(QStringLiteral("reply_0"), item(QStringLiteral("comment_0"), comments())));
    ASSERT_NE(nested, nullptr);
    {
        // The columns draw the thread's dashed separator: a light dash at its top, then a gap.
        QQuickItem *dashes = item(QStringLiteral("threadDashes"),
                                  item(QStringLiteral("reply_0"), item(QStringLiteral("comment_0"), comments())));
        ASSERT_NE(dashes, nullptr);
        // Once more after the flick has settled: it may carry the separator on past the window.
        scrollTo(dashes);
        scrollTo(dashes);
        test::waitFrames(s_window);
        ASSERT_TRUE(onWindow(dashes));
        const QImage shot = s_window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        // A dash one pixel wide covers the pixel whose centre falls in it, wherever it starts.
        const QPointF origin = dashes->mapToScene(QPointF(0, 0));
        const int column = int(std::ceil(origin.x() * dpr - 0.5));
        const QColor dashColor = shot.pixelColor(QPoint(column, int((origin.y() + 1.5) * dpr)));
        const QColor gapColor = shot.pixelColor(QPoint(column, int((origin.y() + 5.5) * dpr)));
        EXPECT_GT(dashColor.red(), 120) << dashColor.name().toStdString();
        EXPECT_LT(gapColor.red(), 60) << gapColor.name().toStdString();
    }
    scrollTo(nested);
    test::waitFrames(s_window);
    {
        // The columns draw its outline: orange along its top edge, dark just above it.
        const QImage shot = s_window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        const QPointF top = nested->mapToScene(QPointF(nested->width() / 2, 0.5));
        const QColor edge = shot.pixelColor(QPoint(int(top.x() * dpr), int(top.y() * dpr)));
        const QColor above = shot.pixelColor(QPoint(int(top.x() * dpr), int((top.y() - 4) * dpr)));
        EXPECT_GT(edge.red(), 150) << edge.name().toStdString();
        EXPECT_LT(edge.blue(), 100) << edge.name().toStdString();
        EXPECT_LT(above.red(), 100) << above.name().toStdString();
    }
    click(nested);
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(shown(QStringLiteral("commentField"))); }));
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("commentField"))->hasActiveFocus(); }))
        << "the field takes the keys";
    for (const char c : std::string("What a scene"))
        QTest::keyClick(s_window, c);
    click(shown(QStringLiteral("spoilerToggle")));
    settleForPicture();
    shoot(QStringLiteral("comments_reply_sheet.png"));
    click(shown(QStringLiteral("sendComment")));
    ASSERT_TRUE(test::waitUntil(
        [&] { return !shown(QStringLiteral("commentSheet")) || !shown(QStringLiteral("commentSheet"))->isVisible(); },
        5s));
    EXPECT_EQ(SnackMixin::instance().text(),
              QStringLiteral(
                  "دیدگاه شما ثبت شد و پس از بررسی نمایش داده می‌شود"));
    nlohmann::json sent;
    for (const auto &r : s_boot->demo.requests())
        if (r["path"] == "sendComment")
            sent = r["body"].is_string() ? nlohmann::json::parse(r["body"].get<std::string>(), nullptr, false)
                                         : r["body"];
    ASSERT_TRUE(sent.is_object()) << sent.dump();
    EXPECT_EQ(sent["comment_content"], "What a scene");
    EXPECT_EQ(sent["spoil"], 1);
    EXPECT_TRUE(sent.contains("responseID"));

    // The floating button's sheet refuses two characters.
    click(QStringLiteral("sendCommentButton"), page);
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(shown(QStringLiteral("commentField"))); }));
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("commentField"))->hasActiveFocus(); }))
        << "the field takes the keys";
    for (const char c : std::string("ok"))
        QTest::keyClick(s_window, c);
    click(shown(QStringLiteral("sendComment")));
    ASSERT_TRUE(test::waitUntil([&] { return onWindow(shown(QStringLiteral("sheetError"))); }));
    EXPECT_EQ(shown(QStringLiteral("sheetError"))->property("text").toString(),
              QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید"));
    shoot(QStringLiteral("comments_new_sheet_error.png"));
    QTest::mouseClick(s_window, Qt::LeftButton, {}, QPoint(20, 20)); // the veil closes it
    ASSERT_TRUE(test::waitUntil([&] { return !onWindow(shown(QStringLiteral("commentField"))); }));

    // The questions: one row opened, the tab left and back: every row open.
    scrollTo(item(QStringLiteral("detailsMenu"), page));
    click(QStringLiteral("menuItem_6"), page);
    ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("faqRow_1"), titlePage())); }, 10s));
    EXPECT_FALSE(onWindow(item(QStringLiteral("sendCommentButton"), page)))
        << "the floating button is the comments' only";
    ASSERT_TRUE(test::waitUntil(titleSettled, 10s)) << "the questions' section comes in";
    click(QStringLiteral("faqHeading"), item(QStringLiteral("faqRow_0"), page));
    ASSERT_TRUE(test::waitUntil(
        [] { return item(QStringLiteral("faqAnswer"), item(QStringLiteral("faqRow_0"), titlePage()))->isVisible(); }));
    EXPECT_FALSE(item(QStringLiteral("faqAnswer"), item(QStringLiteral("faqRow_1"), page))->isVisible());
    scrollTo(item(QStringLiteral("detailsMenu"), page));
    click(QStringLiteral("menuItem_5"), page);
    ASSERT_TRUE(test::waitUntil([&] { return comments() != nullptr; }));
    ASSERT_TRUE(test::waitUntil(titleSettled, 10s)) << "the comments' section comes in";
    click(QStringLiteral("menuItem_6"), page);
    ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("faqRow_1"), titlePage()) != nullptr; }));
    ASSERT_TRUE(test::waitUntil(titleSettled, 10s)) << "the questions' section comes in";
    test::waitFrames(s_window);
    for (int i = 0; QQuickItem *row = item(QStringLiteral("faqRow_%1").arg(i), page); ++i)
        EXPECT_TRUE(item(QStringLiteral("faqAnswer"), row)->isVisible()) << i;
    shoot(QStringLiteral("title_questions.png"));
}
