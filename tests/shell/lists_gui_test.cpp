// The preset, genre, archive, people and best-list pages opened by their clicks in
// the landing shell, under Xvfb over the demo service; screenshots go to
// build/screenshots/.
#include "await_task.h"
#include "catalogue/actor/actor_page_controller.h"
#include "catalogue/archive/archive_page_controller.h"
#include "catalogue/bests/best_list_controller.h"
#include "catalogue/casts/casts_page_controller.h"
#include "catalogue/genre/genre_page_controller.h"
#include "catalogue/query/query_page_controller.h"
#include "catalogue/search/paginator.h"
#include "core/platform/window_manager.h"
#include "core/state/screens.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "data/cards/poster_item.h"
#include "data/models/search_globals.h"
#include "data/repositories/splash/app_init_provider.h"
#include "demo_service_process.h"
#include "demo_shell_fixture.h"
#include "shell/shell_module.h"
#include "test_support.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// The demo service, fonts and shell are set up once for the suite, while each test gets its own
// view and a reset service. The helpers find items by name and act through real mouse events at
// window positions, so an item must be visible and in the window to be clicked.
class ListScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_demo = new test::DemoServiceProcess;
        // Started before the client is pointed at it below; if it fails to start, the rest of the
        // setup is skipped.
        ASSERT_TRUE(s_demo->start());
        test::pointClientAtDemo(*s_dir, *s_demo);
        StyleConstants::loadFonts();
        shell::install();
    }
    static void TearDownTestSuite()
    {
        // The service goes first and the folder last, with the session vault reset before the
        // folder is deleted.
        delete s_demo;
        SessionVault::instance().resetForTests();
        delete s_dir;
    }

    void SetUp() override
    {
        auto &container = state::ProviderContainer::instance();
        // Drops the answer an earlier test left and waits for a new one, so the shell starts with
        // the splash data loaded.
        container.invalidate(kivorelSplashDataProvider);
        ASSERT_TRUE(test::waitUntil([&] { return container.read(kivorelSplashDataProvider).hasValue(); }));
        resetSearchGlobals();
        // Tests count requests exactly, for instance two searches, so what earlier tests and the
        // splash load asked for must not count.
        ASSERT_TRUE(s_demo->reset());
        // An assertion that fails inside the helper only ends the helper; this wrapper makes it
        // end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(test::showLandingShell(m_view));
        ASSERT_TRUE(test::waitUntil([&] { return visible(QStringLiteral("topBar")); }));
    }
    void TearDown() override
    {
        // The view is a member of the fixture, so the window manager must forget it before it is
        // destroyed.
        WindowManager::instance().setWindow(nullptr);
        resetSearchGlobals();
    }

    // Searches the whole window, including screens covered by the top one, so a name used on
    // several pages needs onTop instead.
    QQuickItem *item(const QString &name) { return test::findItem(m_view.contentItem(), name); }
    // The named item inside the top screen only.
    QQuickItem *onTop(const QString &name)
    {
        const auto screens = state::ProviderContainer::instance().read(screensProvider)->state();
        if (screens.empty())
            return nullptr;
        // Each screen's loader is named after the screen's id, which ties the top of the stack to
        // its item. While the loader does not exist yet the result is null, and callers that poll
        // simply try again.
        QQuickItem *loader = item(QStringLiteral("screen-%1").arg(screens.back().id));
        return loader ? test::findItem(loader, name) : nullptr;
    }
    bool visible(const QString &name)
    {
        // Opacity is checked too, since an item faded to 0 still reports itself as visible. Only
        // the item's own opacity counts, not that of its parents.
        QQuickItem *it = item(name);
        return it && it->isVisible() && it->opacity() > 0;
    }
    void clickItem(QQuickItem *it, const QString &name)
    {
        ASSERT_TRUE(it && it->isVisible()) << name.toStdString();
        // The middle of the item in window coordinates. A click outside the window would hit
        // nothing and fail much later with a less telling message, so the position is checked
        // first.
        const QPoint at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
        ASSERT_TRUE(QRect(QPoint(), m_view.size()).contains(at)) << name.toStdString() << " is off the window";
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, at);
    }
    void click(const QString &name)
    {
        // The item is looked up again after the wait rather than kept, as the page may have been
        // rebuilt in between.
        ASSERT_TRUE(test::waitUntil([&] { return visible(name); })) << name.toStdString();
        clickItem(item(name), name);
    }
    void clickOnTop(const QString &name)
    {
        // Unlike click, this does not look at opacity, so an item that is still fading in can be
        // clicked.
        ASSERT_TRUE(test::waitUntil([&] {
            auto *it = onTop(name);
            return it && it->isVisible();
        })) << name.toStdString();
        clickItem(onTop(name), name);
    }
    // Flicks the page up with the mouse until the item is inside the window: a slow
    // drag moves it by the drag, a quick one throws it further.
    bool scrollTo(const std::function<QQuickItem *()> &find, int maxFlicks = 20, bool quick = false)
    {
        // Looks before each flick and not after the last one, so a search that finds nothing makes
        // exactly maxFlicks flicks and returns false. The best-list test uses this to pull past
        // the end.
        for (int i = 0; i < maxFlicks; ++i) {
            QQuickItem *it = find();
            if (it && it->isVisible()) {
                // The whole height of the item has to be inside the window; its horizontal place
                // is not checked. The item is found anew each round, since lists create and drop
                // their rows while scrolling.
                const QRectF r = it->mapRectToScene(it->boundingRect());
                if (r.top() >= 0 && r.bottom() <= m_view.height())
                    return true;
            }
            QTest::mousePress(&m_view, Qt::LeftButton, {}, QPoint(683, 700));
            // Both ways travel from y 700 to 300. The slow drag takes 27 moves of 15 pixels with 5
            // ms each, the quick one 7 moves of 60 with 2 ms each, which leaves the list enough
            // speed to run on after the release.
            for (int y = 690; y >= 300; y -= quick ? 60 : 15)
                QTest::mouseMove(&m_view, QPoint(683, y), quick ? 2 : 5);
            QTest::mouseRelease(&m_view, Qt::LeftButton, {}, QPoint(683, 300), quick ? 1 : 5);
            // Positions read while the list still moves would be wrong by the next click, so a
            // list that does not come to rest ends the search.
            if (!movedToRest())
                return false;
        }
        return false;
    }
    // Waits for every flick to end and its last place to be drawn; a page with posters
    // still arriving keeps drawing, so the frames are not waited on to stop.
    bool movedToRest()
    {
        const bool rested = test::waitMovesEnded(m_view.contentItem());
        test::waitFrames(&m_view);
        return rested;
    }
    // Waits for the window to draw nothing more before a picture; an animation that never
    // ends only makes the picture wait its time-out.
    void settleForPicture() { test::waitIdle(&m_view, 250ms, 3s); }
    // A picture that cannot be saved fails the test but does not stop it. The image format follows
    // from the ending of the name.
    void shoot(const QString &name)
    {
        const QString dir = QStringLiteral(KIVOREL_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(m_view.grabWindow().save(dir + QLatin1Char('/') + name));
    }
    // Null while the page is not on top, or when its controller is of another type. Tests call
    // this again on each poll, because the page appears only some time after the click.
    template <class C>
    C *topController(const char *pageName)
    {
        QQuickItem *page = onTop(QLatin1String(pageName));
        return page ? page->property("controller").value<C *>() : nullptr;
    }
    // Asks the service for its log at each call and keeps its order, so back() is the newest
    // request for the path.
    std::vector<nlohmann::json> requestsOf(const char *path)
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : s_demo->requests())
            if (r["path"] == path)
                out.push_back(r);
        return out;
    }
    // Opens the panel, picks the kind, waits for the entry to stand still and clicks it. The
    // panel's disappearance at the end is the proof that the click reached the entry.
    void openMenuEntry(int kind, const QString &entry)
    {
        click(QStringLiteral("categoriesButton"));
        ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("categoriesPanel")) != nullptr; }));
        click(QStringLiteral("categoryKind-%1").arg(kind));
        ASSERT_TRUE(test::waitUntil([&] { return visible(entry); })) << entry.toStdString();
        // The click position is worked out once, so an entry still sliding in would be missed.
        ASSERT_TRUE(test::waitStill([&] { return item(entry); })) << "the panel opens";
        // A tile answers on its text alone, which may be narrower than the tile.
        std::function<QQuickItem *(QQuickItem *)> mouseArea = [&](QQuickItem *it) -> QQuickItem * {
            // Matches on part of the class name, so types derived from MouseArea in QML are found
            // too. The search goes depth first and takes the first match; with none it gives null,
            // which clickItem reports under the entry's name.
            if (QByteArray(it->metaObject()->className()).contains("MouseArea"))
                return it;
            for (QQuickItem *child : it->childItems())
                if (QQuickItem *found = mouseArea(child))
                    return found;
            return nullptr;
        };
        QQuickItem *target = mouseArea(item(entry));
        clickItem(target, entry);
        ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("categoriesPanel")) == nullptr; }));
    }
    // A list page's entrance, once its results show: part way through, the view is
    // faded, smaller and lower than where it rests; at `entered` it stands at full size
    // in its place, so clicks from then on land where the items stay. Shots of both.
    void watchEntrance(const char *pageName, const char *viewName, const QString &shot)
    {
        QQuickItem *page = onTop(QLatin1String(pageName));
        QQuickItem *view = onTop(QLatin1String(viewName));
        ASSERT_TRUE(page && view);
        ASSERT_TRUE(test::waitUntil([&] { return view->isVisible(); }));
        // The entrance has to be caught while it runs, so the wait asks for a middle stretch of
        // the fade and not for a single value.
        ASSERT_TRUE(test::waitUntil([&] { return view->opacity() > 0.2 && view->opacity() < 0.9; }, 2s))
            << "no fade in";
        EXPECT_FALSE(page->property("entered").toBool());
        EXPECT_GT(view->scale(), 0.91);
        EXPECT_LT(view->scale(), 1.0);
        // The centre is compared and not a corner, because scaling about the centre leaves it in
        // place; what differs between the two moments is then the upward movement alone.
        const auto centre = [&] { return view->mapToScene(QPointF(view->width() / 2, view->height() / 2)); };
        const QPointF during = centre();
        shoot(shot + QStringLiteral("_entering.png"));

        ASSERT_TRUE(test::waitUntil([&] { return page->property("entered").toBool(); }, 2s));
        EXPECT_EQ(view->opacity(), 1.0);
        EXPECT_EQ(view->scale(), 1.0);
        const QPointF rest = centre();
        EXPECT_GT(during.y(), rest.y() + 1) << "rises into place";
        // The half pixel allows for rounding: a view 600 high may start at most 30.5 below its
        // resting place.
        EXPECT_LT(during.y(), rest.y() + 0.05 * view->height() + 0.5) << "from at most 5 % of its height below";
        // The place in the window must equal the view's own position plus its parent's origin,
        // which holds only once the entrance's shift has gone.
        EXPECT_EQ(view->mapToScene(QPointF(0, 0)), view->position() + view->parentItem()->mapToScene(QPointF(0, 0)))
            << "no offset left";
        shoot(shot + QStringLiteral(".png"));
    }
    // While a later load of the same page runs and ends, the view never plays the
    // entrance again.
    void expectNoReplay(const char *viewName, const std::function<bool()> &loaded)
    {
        QQuickItem *view = onTop(QLatin1String(viewName));
        ASSERT_TRUE(view);
        bool moved = false;
        // Remembers any dip seen at any poll, so a replay that is over by the time the load ends
        // is still caught.
        const auto sample = [&] { moved = moved || view->opacity() < 1.0 || view->scale() < 1.0; };
        ASSERT_TRUE(test::waitUntil([&] {
            sample();
            return loaded();
        }));
        // The entrance would start one event-loop turn after the results show.
        test::waitUntil(
            [&] {
                // Stops early only if the view moves. Running into the time limit is the good
                // outcome here, so the result of the wait is ignored and moved is checked instead.
                sample();
                return moved;
            },
            300ms);
        EXPECT_FALSE(moved);
    }
    // Turns the mouse wheel over the list until it has moved a good way, then checks
    // that the bar's button stayed where it was with posters scrolled under it, and
    // that a click on it still reaches the bar and opens its pick sheet.
    void expectPinnedBar(const char *pageName, const char *scrollName, const char *buttonName, const QString &shot)
    {
        QQuickItem *page = onTop(QLatin1String(pageName));
        QQuickItem *flick = onTop(QLatin1String(scrollName));
        QQuickItem *button = onTop(QLatin1String(buttonName));
        ASSERT_TRUE(page && flick && button);
        QQuickItem *grid = test::findItem(flick, QStringLiteral("resultsGrid"));
        QObject *controller = page->property("controller").value<QObject *>();
        ASSERT_TRUE(grid && controller);
        // The places of the button and the grid before scrolling, with the page at rest; the
        // checks below compare with these.
        const QPointF barAt = button->mapToScene(QPointF(0, 0));
        const qreal gridAt = grid->mapToScene(QPointF(0, 0)).y();

        // Three quarters of the way down, so the wheel turns over the list and well below the bar.
        const QPointF at = flick->mapToScene(QPointF(flick->width() / 2, flick->height() * 0.75));
        const auto moved = [&] { return gridAt - grid->mapToScene(QPointF(0, 0)).y(); };
        // Turns one notch at a time and lets the list come to rest after each, for at most 20
        // notches. The 120 pixels are needed to bring posters under the bar.
        for (int i = 0; i < 20 && moved() < 120; ++i) {
            test::wheelNotch(&m_view, at);
            test::waitUntil([&] { return !flick->property("moving").toBool(); }, 5s);
        }
        ASSERT_TRUE(test::waitUntil([&] { return !flick->property("moving").toBool(); }));
        ASSERT_GE(moved(), 120) << "the wheel scrolls the list";
        // The grid must have moved by just the distance the list reports, within half a pixel;
        // this holds because the list starts at its top.
        EXPECT_NEAR(moved(), flick->property("contentY").toReal(), 0.5);
        EXPECT_EQ(button->mapToScene(QPointF(0, 0)), barAt) << "the bar stays at the top";
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        EXPECT_TRUE(grid->mapRectToScene(grid->boundingRect()).contains(centre)) << "posters lie under the bar";
        shoot(shot);

        // Counted before the click: a click that fell through the bar to a poster would open
        // another screen and change this number.
        const auto screens = state::ProviderContainer::instance().read(screensProvider)->state().size();
        clickItem(button, QLatin1String(buttonName));
        ASSERT_TRUE(test::waitUntil([&] { return controller->property("sheetOpen").toBool(); }))
            << "the click reaches the bar";
        EXPECT_EQ(state::ProviderContainer::instance().read(screensProvider)->state().size(), screens)
            << "no poster opened";
        test::waitIdle(&m_view, 250ms, 3s); // the sheet's opening
        // A click beside the sheet closes it.
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, QPoint(12, 12));
        ASSERT_TRUE(test::waitUntil([&] { return !controller->property("sheetOpen").toBool(); }));
    }
    // Shared search state and not a property of the page, which is why SetUp and TearDown reset
    // it.
    int currentPage() { return state::ProviderContainer::instance().read(catalogue::currentPageProvider)->state(); }

    QQuickView m_view;
    // Static and held by pointer because the suite's setup and teardown are static functions that
    // decide when they are made and deleted.
    static inline QTemporaryDir *s_dir = nullptr;
    static inline test::DemoServiceProcess *s_demo = nullptr;
};

// Follows a preset from the menu to its second page and checks that the preset's filter goes along
// with the new page number.
TEST_F(ListScreens, AMenuEntryOpensItsPresetListAndItsSecondPage)
{
    openMenuEntry(0, QStringLiteral("categoryEntry-0")); // "همه فیلم ها"
    catalogue::QueryPageController *page = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        page = topController<catalogue::QueryPageController>("queryPage");
        return page && !page->loading() && page->results() && page->results()->rowCount() > 0;
    }));
    EXPECT_EQ(page->title(), QStringLiteral("فیـــلم ها"));
    EXPECT_EQ(page->results()->rowCount(), 18);
    EXPECT_EQ(requestsOf("search").back()["params"].value("search_posttype", ""), "movie");
    watchEntrance("queryPage", "queryView", QStringLiteral("query_page"));
    expectPinnedBar("queryPage", "queryScroll", "sortButton", QStringLiteral("query_scrolled.png"));

    ASSERT_TRUE(scrollTo([&] { return onTop(QStringLiteral("pageButton-2")); }));
    clickOnTop(QStringLiteral("pageButton-2"));
    // Two searches in all: the one that opened the page and the one for page 2. A third would make
    // this wait fail.
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("search").size() == 2 && !page->loading(); }));
    const auto params = requestsOf("search").back()["params"];
    EXPECT_EQ(params.value("page", ""), "2");
    EXPECT_EQ(params.value("search_posttype", ""), "movie");
    EXPECT_EQ(currentPage(), 2);
    EXPECT_EQ(page->results()->rowCount(), 14) << "32 films, 18 a page";
}

// The tile's position decides both parts of the request: its genre name and, as it is a film
// genre, the movie type.
TEST_F(ListScreens, AGenreTileOpensTheGenrePage)
{
    openMenuEntry(2, QStringLiteral("categoryGenre-2")); // a film genre: "درام"
    catalogue::GenrePageController *page = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        page = topController<catalogue::GenrePageController>("genrePage");
        return page && !page->loading();
    }));
    const auto params = requestsOf("search").back()["params"];
    EXPECT_EQ(params.value("advsgenre", ""), "درام");
    EXPECT_EQ(params.value("search_posttype", ""), "movie");
    EXPECT_EQ(onTop(QStringLiteral("genreTitle"))->property("text").toString(), QStringLiteral("درام"));
    EXPECT_GT(page->results()->rowCount(), 0);
    settleForPicture();
    shoot(QStringLiteral("genre_page.png"));
}

TEST_F(ListScreens, TheGenreBarStaysOverItsScrolledList)
{
    openMenuEntry(2, QStringLiteral("categoryGenre-0")); // "اکشن": two rows of films
    catalogue::GenrePageController *page = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        page = topController<catalogue::GenrePageController>("genrePage");
        // More than one row of posters is needed, or the list would be too short to scroll under
        // the bar.
        return page && !page->loading() && page->results() && page->results()->rowCount() > 6;
    }));
    // This test does not watch the entrance, so it has to wait for it here; expectPinnedBar notes
    // the bar's place at once and would otherwise take one that is still moving.
    ASSERT_TRUE(test::waitStill([&] { return onTop(QStringLiteral("genreScroll")); })) << "the page comes to rest";
    test::waitFrames(&m_view); // the results laid out
    expectPinnedBar("genrePage", "genreScroll", "genreButton", QStringLiteral("genre_scrolled.png"));
}

TEST_F(ListScreens, TheArchiveOpensFromTheSideBarAndItsAnimationTab)
{
    click(QStringLiteral("sideEntry-ArchivePage"));
    catalogue::ArchivePageController *page = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        page = topController<catalogue::ArchivePageController>("archivePage");
        return page && !page->loading() && !requestsOf("search").empty();
    }));
    EXPECT_EQ(requestsOf("search").back()["params"].value("search_posttype", ""), "movie");
    watchEntrance("archivePage", "archiveTabView", QStringLiteral("archive_page"));
    expectPinnedBar("archivePage", "archiveScroll", "archiveFilter-sorder", QStringLiteral("archive_scrolled.png"));

    // The animation tab differs from the first one in more than its type: it asks for 24 a page,
    // fixes the genre and leaves one country out.
    clickOnTop(QStringLiteral("archiveTab-4"));
    // Once per page, not per tab.
    expectNoReplay("archiveTabView", [&] { return page->currentTab() == 4 && !page->loading(); });
    const auto animation = requestsOf("search").back();
    EXPECT_EQ(animation["params"].value("per_page", ""), "24");
    EXPECT_EQ(animation["params"].value("advscountry_not", ""), "ژاپن");
    EXPECT_EQ(animation["params"].value("advsgenre", ""), "انیمیشن");
    shoot(QStringLiteral("archive_animation.png"));
}

// Each tab's grid shows that tab's answer and nothing of the tab before: as many cards
// as titles, each card the title, kind and chip of its row, in the answer's order.
TEST_F(ListScreens, TheArchiveGridShowsEachTabsAnswer)
{
    click(QStringLiteral("sideEntry-ArchivePage"));
    catalogue::ArchivePageController *page = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        page = topController<catalogue::ArchivePageController>("archivePage");
        return page && !page->loading() && page->results() && page->results()->rowCount() > 0;
    }));
    // Takes the grid's visible children that have a filmCard property, which leaves out helper
    // items. Sorted by index because the order of child items need not be the order of the rows.
    // Without a grid the list is empty, so the wait below keeps polling.
    const auto cardsShown = [&] {
        std::vector<QQuickItem *> out;
        QQuickItem *grid = onTop(QStringLiteral("resultsGrid"));
        for (QQuickItem *child : grid ? grid->childItems() : QList<QQuickItem *>())
            if (child->isVisible() && child->metaObject()->indexOfProperty("filmCard") >= 0)
                out.push_back(child);
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return out;
    };
    // Serial tabs stand on both sides of a film tab, so each change also swaps the kind of card.
    const struct {
        int tab;
        const char *posttype;
    } tabs[] = {{1, "serie"}, {0, "movie"}, {3, "serie"}};
    // Empty for the first tab, whose comparison at the end therefore passes with any card shown.
    QSet<QString> before;
    for (const auto &t : tabs) {
        SCOPED_TRACE(t.tab);
        // Taken before the click, so the wait below can insist on a new request and does not
        // accept the rows of the previous tab.
        const std::size_t asked = requestsOf("search").size();
        clickOnTop(QStringLiteral("archiveTab-%1").arg(t.tab));
        ASSERT_TRUE(test::waitUntil(
            [&] {
                // The rows arrive before the cards are built, and old cards may linger, so the
                // wait also needs as many cards as rows.
                return page->currentTab() == t.tab && !page->loading() && requestsOf("search").size() > asked
                       && page->results() && page->results()->rowCount() > 0
                       && int(cardsShown().size()) == page->results()->rowCount();
            },
            10s))
            << "cards " << cardsShown().size();
        EXPECT_EQ(requestsOf("search").back()["params"].value("search_posttype", ""), t.posttype);
        const auto cards = cardsShown();
        QSet<QString> shown;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // The card is compared with the row at the same position in the model, so swapped
            // cards fail even when the set of titles is right.
            const PosterItem row = PosterItem::fromVariant(page->itemAt(int(i)));
            EXPECT_EQ(cards[i]->property("postID").toString(), row.postID) << i;
            EXPECT_EQ(cards[i]->property("title").toString(), row.title) << i;
            // The text drawn on the card is its short title; the full one was compared just above.
            EXPECT_EQ(test::findItem(cards[i], QStringLiteral("posterTitle"))->property("text"),
                      cards[i]->property("shortTitle"))
                << i;
            EXPECT_EQ(cards[i]->property("filmCard").toBool(), row.type == QLatin1String("Movies")) << i;
            EXPECT_EQ(row.type == QLatin1String("Movies"), QLatin1String(t.posttype) == QLatin1String("movie")) << i;
            // Only cards that are not films are checked for their status.
            if (!cards[i]->property("filmCard").toBool()) {
                EXPECT_EQ(cards[i]->property("status").toString(), row.status) << i;
            }
            shown.insert(row.postID);
        }
        EXPECT_NE(shown, before) << "the grid changed with the tab";
        before = shown;
        test::waitStill([&] { return onTop(QStringLiteral("resultsGrid")); });
        shoot(QStringLiteral("archive_tab_%1.png").arg(t.tab));
    }
}

// Walks from the directory through the profession filter to a person's page and then to that
// person's series, checking at each stop what was asked for.
TEST_F(ListScreens, ThePeopleDirectoryOpensAPersonAndTheirSeries)
{
    click(QStringLiteral("sideEntry-/casts"));
    catalogue::CastsPageController *casts = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        casts = topController<catalogue::CastsPageController>("castsPage");
        // Waits for a full page of 18 people; 64 people at 18 a page take four pages.
        return casts && !casts->loading() && casts->results() && casts->results()->rowCount() == 18;
    }));
    EXPECT_GE(casts->totalPages(), 4) << "64 people";
    watchEntrance("castsPage", "castsScroll", QStringLiteral("casts_page"));

    // The filter sends a second cast request, which is the one the no-replay check waits for.
    clickOnTop(QStringLiteral("profession-1")); // "بازیگر"
    // Once per page, not after each load.
    expectNoReplay("castsScroll", [&] { return !casts->loading() && requestsOf("cast").size() == 2; });
    EXPECT_EQ(requestsOf("cast").back()["params"].value("profession", ""), "actor");
    clickOnTop(QStringLiteral("person-0"));
    catalogue::ActorPageController *actor = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        actor = topController<catalogue::ActorPageController>("actorPage");
        // The person's record and the list of titles load separately, so both must have ended
        // before either is checked.
        return actor && !actor->recordLoading() && !actor->listLoading();
    }));
    EXPECT_EQ(actor->role(), QStringLiteral("actor"));
    EXPECT_EQ(actor->slug(), QStringLiteral("person-1"));
    EXPECT_TRUE(actor->imdbAvailable());
    EXPECT_EQ(actor->totalPages(), 4) << "the first person plays in all 32 films";
    settleForPicture();
    shoot(QStringLiteral("actor_page.png"));

    clickOnTop(QStringLiteral("actorTab-1"));
    ASSERT_TRUE(test::waitUntil([&] { return actor->tab() == 1; }));
    // Looks at the first row itself, as the tab number alone would not show that the list has
    // changed its kind.
    EXPECT_EQ(actor->itemAt(0).value<actors::Series>().type, "Series");
    settleForPicture();
    shoot(QStringLiteral("actor_series.png"));
}

// The chart comes 30 rows at a time: eight full pages make 240, the ninth brings the last 10, and
// the tenth is empty and ends the loading.
TEST_F(ListScreens, TheBestListLoadsAsItScrollsToRankTwoHundredFifty)
{
    openMenuEntry(0, QStringLiteral("categoryEntry-8")); // "۲۵۰ فیلم برتر"
    catalogue::BestListController *page = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        page = topController<catalogue::BestListController>("bestListPage");
        return page && !page->firstLoading() && page->rows() && page->rows()->rowCount() == 30;
    }));
    settleForPicture();
    shoot(QStringLiteral("best_list.png"));

    // The row does not exist until its page has loaded and the list has reached it. Until then the
    // lookup gives null and the flicking goes on, hence the high limit and the quick throws.
    ASSERT_TRUE(scrollTo([&] { return onTop(QStringLiteral("chartRow-249")); }, 300, true));
    ASSERT_TRUE(test::waitUntil([&] { return !page->loadingMore(); }));
    EXPECT_EQ(page->rows()->rowCount(), 250);
    EXPECT_EQ(
        test::findItem(onTop(QStringLiteral("chartRow-249")), QStringLiteral("rankText"))->property("text").toString(),
        QStringLiteral("250"));
    // One more pull past the end asks for page 10, whose empty answer ends the chart.
    scrollTo([] { return nullptr; }, 3, true);
    // hasMore turns false only after the empty answer has come in, so both flags are needed to
    // know that the last request is over.
    ASSERT_TRUE(test::waitUntil([&] { return !page->hasMore() && !page->loadingMore(); }));
    std::vector<std::string> pages;
    for (const auto &r : requestsOf("chart"))
        pages.push_back(r["params"].value("page", ""));
    // The full list in order shows that no page was skipped or asked for twice, however many
    // flicks reached the end while a page was loading.
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    settleForPicture();
    shoot(QStringLiteral("best_list_end.png"));
}

} // namespace
