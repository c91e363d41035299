// The search page and the filter dialog in the landing shell, driven by pointer and
// keys under Xvfb over the demo service; screenshots go to build/screenshots/.
#include "await_task.h"
#include "catalogue/search/paginator.h"
#include "catalogue/search/search_page_controller.h"
#include "core/platform/window_manager.h"
#include "core/state/screens.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/ui/busy_overlay.h"
#include "data/models/kivorel_search_response_model.h"
#include "data/models/search_globals.h"
#include "data/repositories/splash/app_init_provider.h"
#include "demo_service_process.h"
#include "demo_shell_fixture.h"
#include "shell/search/inline_search.h"
#include "shell/shell_module.h"
#include "test_support.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// The demo service and the temporary directory serve the whole suite, while each test gets its own
// window. Tests act on items by object name and then compare what the page shows, what the global
// filter values hold and which requests reached the service. The filters, the provider container
// and the service's request list outlive a test, so SetUp() brings them to a known state before
// showing the shell.
class SearchScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // Ten copies of every hit: a title query pages.
        qputenv("KIVOREL_DEMO_SEARCH_REPEAT", "10");
        // The variable has to be set before start(), since a child process takes its environment
        // at that moment. It is removed afterwards so that a process started later does not
        // inherit it.
        s_demo = new test::DemoServiceProcess;
        ASSERT_TRUE(s_demo->start());
        qunsetenv("KIVOREL_DEMO_SEARCH_REPEAT");
        test::pointClientAtDemo(*s_dir, *s_demo);
        StyleConstants::loadFonts();
        shell::install();
    }
    static void TearDownTestSuite()
    {
        // The service ends first and the directory goes last, after the session vault has been
        // reset.
        delete s_demo;
        SessionVault::instance().resetForTests();
        delete s_dir;
    }

    void SetUp() override
    {
        auto &container = state::ProviderContainer::instance();
        // Drops the start-up data read in an earlier test; the wait below lasts until the provider
        // has a value again, so the shell opens with the data in place.
        container.invalidate(kivorelSplashDataProvider);
        ASSERT_TRUE(test::waitUntil([&] { return container.read(kivorelSplashDataProvider).hasValue(); }));
        resetSearchGlobals();
        // Tests count requests, and one expects no search at all, so searches from an earlier test
        // must not remain in the list.
        ASSERT_TRUE(s_demo->reset());
        // An ASSERT inside a helper leaves only that helper. This wrapper carries the failure over
        // and stops SetUp() here.
        ASSERT_NO_FATAL_FAILURE(test::showLandingShell(m_view));
        ASSERT_TRUE(test::waitUntil([&] { return visible("searchPill"); }));
    }
    void TearDown() override
    {
        // The window manager outlives the test but m_view does not, so its pointer is cleared
        // before the view is destroyed.
        WindowManager::instance().setWindow(nullptr);
        resetSearchGlobals();
    }

    // Popups live in the window's overlay, beside the page.
    QQuickItem *item(const QString &name) { return test::findItem(m_view.contentItem(), name); }
    // isVisible() takes hidden parents into account, but the opacity is the item's own. A missing
    // item counts as not visible, and one that is fading in counts as soon as its opacity leaves
    // 0.
    bool visible(const QString &name)
    {
        QQuickItem *it = item(name);
        return it && it->isVisible() && it->opacity() > 0;
    }
    // Waits for the item, checks that its centre lies within the window, and then clicks it at
    // rest. The lambda looks the item up again by name, since it may have been rebuilt in the
    // meantime. A failure here ends click() but not the calling test.
    void click(const QString &name)
    {
        ASSERT_TRUE(test::waitUntil([&] { return visible(name); })) << name.toStdString();
        QQuickItem *it = item(name);
        const QPoint at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
        ASSERT_TRUE(QRect(QPoint(), m_view.size()).contains(at)) << name.toStdString() << " is off the window";
        test::clickResting([&] { return visible(name) ? item(name) : nullptr; });
    }
    // Waits for the window to draw nothing more before a picture; an animation that never
    // ends only makes the picture wait its time-out.
    void settleForPicture() { test::waitIdle(&m_view, 250ms, 3s); }
    // Drags the page up until the item is inside the window.
    void scrollTo(const QString &name)
    {
        // Stops once the item's lower edge is more than 10 pixels above the bottom of the window;
        // an item not found yet also leads to another drag. Ten drags of 400 pixels set the limit.
        // If that is not enough the function returns quietly, and the click() that follows reports
        // the item as off the window.
        for (int i = 0; i < 10; ++i) {
            QQuickItem *it = item(name);
            if (it && it->mapToScene(QPointF(0, it->height())).y() < m_view.height() - 10)
                return;
            QTest::mousePress(&m_view, Qt::LeftButton, {}, QPoint(683, 700));
            // Moves in steps of 15 pixels with pauses of 5 ms, from 690 to 300, so that the page
            // sees a drag and not a single jump.
            for (int y = 690; y >= 300; y -= 15)
                QTest::mouseMove(&m_view, QPoint(683, y), 5);
            QTest::mouseRelease(&m_view, Qt::LeftButton, {}, QPoint(683, 300), 5);
            // The content may coast on after the release; measuring before it rests would give a
            // position that no longer holds.
            test::waitMovesEnded(m_view.contentItem());
            test::waitFrames(&m_view);
        }
    }
    void type(const QString &text)
    {
        // Sends each character as the text of a key event without a key code, because Persian
        // letters have no plain key to press. The events go to the window, so the target field
        // must already hold the focus.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &m_view, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void shoot(const QString &name)
    {
        const QString dir = QStringLiteral(KIVOREL_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(m_view.grabWindow().save(dir + QLatin1Char('/') + name));
    }
    // The search page on top of the stack, settled.
    catalogue::SearchPageController *topPage()
    {
        // Finds the top screen by its id and searches inside it, since a screen further down may
        // also hold an item named "searchPage". Gives null while the stack, the loader or the page
        // is missing, which lets callers poll it.
        const auto screens = state::ProviderContainer::instance().read(screensProvider)->state();
        if (screens.empty())
            return nullptr;
        QQuickItem *loader = item(QStringLiteral("screen-%1").arg(screens.back().id));
        QQuickItem *page = loader ? test::findItem(loader, QStringLiteral("searchPage")) : nullptr;
        return page ? page->property("controller").value<catalogue::SearchPageController *>() : nullptr;
    }
    // A page that is already loaded passes at once. After an action that starts a new search on
    // the same page, wait for searches() to grow first, or the old results are taken for the new
    // ones.
    bool settledPage()
    {
        return test::waitUntil(
            [&] {
                auto *p = topPage();
                return p && !p->loading() && p->results();
            },
            10s);
    }
    // Both search paths count, in the order the service lists them, so back() is the latest. Call
    // back() only once a search is known to have been made.
    std::vector<nlohmann::json> searches()
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : s_demo->requests())
            if (r["path"] == "search" || r["path"] == "search_fast")
                out.push_back(r);
        return out;
    }
    // The id of the first hit as text, or an empty string if there is none. The search page must
    // be on top, because topPage() is used without a null check.
    std::string firstCard()
    {
        const QVariant hit = topPage()->itemAt(0);
        return hit.isValid() ? search::postIdText(hit.value<search::Results>().postID) : std::string();
    }
    void openSearch(const QString &text)
    {
        click(QStringLiteral("searchPill"));
        click(QStringLiteral("searchField"));
        // Keys sent before the field holds the focus go nowhere, as they would for a person.
        ASSERT_TRUE(test::waitUntil([&] { return item(QStringLiteral("searchField"))->hasActiveFocus(); }));
        type(text);
        // The events have been sent, but the test goes on only when the field shows the complete
        // text.
        ASSERT_TRUE(
            test::waitUntil([&] { return item(QStringLiteral("searchField"))->property("text").toString() == text; }));
    }

    QQuickView m_view;
    static inline QTemporaryDir *s_dir = nullptr;
    static inline test::DemoServiceProcess *s_demo = nullptr;
};

TEST_F(SearchScreens, APersianTitleLeadsToTheSearchPageItsPagesAndTheFilterDialog)
{
    openSearch(QStringLiteral("شب"));
    click(QStringLiteral("searchShowMore"));
    ASSERT_TRUE(settledPage());
    auto *page = topPage();
    EXPECT_EQ(item(QStringLiteral("searchTitle"))->property("text").toString(),
              QStringLiteral("نتایج بدست آمده برای عبارت \"شب\""));
    // One page holds 18 rows while the total is above one page: the repeated hits give the
    // paginator a second page to go to.
    EXPECT_EQ(page->results()->rowCount(), 18);
    EXPECT_GT(page->totalPages(), 1);
    EXPECT_EQ(searches().back()["params"].value("page", ""), "1");
    // The expected number of columns comes from the same function the app has for this, given the
    // window width of 1366.
    EXPECT_EQ(item(QStringLiteral("resultsGrid"))->property("columns").toInt(),
              StyleConstants::calculateItemsCount(1366, true));
    settleForPicture();
    shoot(QStringLiteral("search_page.png"));

    // Page 2 by a click on its button.
    const std::string first = firstCard();
    // Taken before the click. Page 1 is still loaded right after it, so settledPage() alone could
    // return before the request for page 2 has gone out.
    const auto before = searches().size();
    scrollTo(QStringLiteral("pageButton-2"));
    click(QStringLiteral("pageButton-2"));
    ASSERT_TRUE(test::waitUntil([&] { return searches().size() > before; }));
    ASSERT_TRUE(settledPage());
    EXPECT_EQ(searches().back()["params"].value("page", ""), "2");
    EXPECT_NE(firstCard(), first);
    EXPECT_EQ(state::ProviderContainer::instance().read(catalogue::currentPageProvider)->state(), 2);
    // The page scrolls back to its top after the load.
    ASSERT_TRUE(test::waitUntil([&] {
        QQuickItem *scroll = item(QStringLiteral("searchScroll"));
        return scroll && scroll->property("contentY").toDouble() == 0;
    }));

    // The dialog from the page: a genre from its pick sheet, then apply.
    click(QStringLiteral("advancedFiltersButton"));
    click(QStringLiteral("selector-advsgenre"));
    ASSERT_TRUE(test::waitUntil([&] { return visible(QStringLiteral("sheetOption-0")); }));
    click(QStringLiteral("sheetSearchField"));
    type(QStringLiteral("درام"));
    // The typed text has to narrow the list to a single option. Until option 1 is gone, option 0
    // may still be another genre.
    ASSERT_TRUE(test::waitUntil([&] { return !item(QStringLiteral("sheetOption-1")); }));
    settleForPicture();
    shoot(QStringLiteral("search_options_sheet.png"));
    click(QStringLiteral("sheetOption-0"));
    ASSERT_TRUE(test::waitUntil([&] { return !visible(QStringLiteral("sheetOption-0")); }));
    EXPECT_EQ(globalAdvsgenre, QStringLiteral("drama"));
    EXPECT_EQ(item(QStringLiteral("selector-advsgenre-value"))->property("text").toString(), QStringLiteral("درام"))
        << "the sheet's label, not the value sent";
    settleForPicture();
    shoot(QStringLiteral("search_options.png"));
    // The same count as for page 2: the search page is already settled under the dialog, so a new
    // request is the sign that the filter was applied.
    const auto applied = searches().size();
    click(QStringLiteral("searchOptionsApply"));
    ASSERT_TRUE(test::waitUntil([&] { return searches().size() > applied; }));
    ASSERT_TRUE(settledPage());
    EXPECT_FALSE(visible(QStringLiteral("searchOptionsView")));
    EXPECT_EQ(searches().back()["path"], "search");
    // The page before was 2, so this shows that applying a filter starts again from page 1.
    EXPECT_EQ(searches().back()["params"].value("page", ""), "1");
    EXPECT_EQ(searches().back()["params"].value("advsgenre", ""), "drama");
    EXPECT_EQ(item(QStringLiteral("genreButtonText"))->property("text").toString(), QStringLiteral("درام"));
}

TEST_F(SearchScreens, TheShellsFilterIconOpensTheSearchPageOnAClearedStack)
{
    auto &screens = *state::ProviderContainer::instance().read(screensProvider);
    // A second screen makes the clearing visible: the stack has to go from at least 2 screens down
    // to 1.
    screens.addScreen(ScreenSpec::route(QStringLiteral("ArchivePage")), false);
    ASSERT_GE(screens.lenghtOfScreens(), 2);
    // Left at 3 on purpose, so that the "1" in the request below proves a reset and not just the
    // starting value.
    state::ProviderContainer::instance().read(catalogue::currentPageProvider)->set(3);

    openSearch(QStringLiteral("دریا"));
    click(QStringLiteral("searchFiltersIcon"));
    click(QStringLiteral("typeChip-1"));
    EXPECT_EQ(globalSearchPosttype, QStringLiteral("movie"));
    click(QStringLiteral("searchOptionsApply"));
    ASSERT_TRUE(settledPage());
    EXPECT_EQ(screens.lenghtOfScreens(), 1);
    EXPECT_EQ(screens.state().back().arguments.value("text").toString(), QStringLiteral("دریا"));
    EXPECT_EQ(searches().back()["params"].value("search_posttype", ""), "movie");
    EXPECT_EQ(searches().back()["params"].value("page", ""), "1");
    // The page's own type selector opens at "همه" whatever the filter holds.
    EXPECT_EQ(topPage()->typeIndex(), 0);
}

TEST_F(SearchScreens, TheFilterDialogClosedOrDismissedAnswersNoAndKeepsItsChanges)
{
    auto &screens = *state::ProviderContainer::instance().read(screensProvider);
    const int depth = screens.lenghtOfScreens();
    // Every way turns on a switch of its own. With a shared one, the second click would turn it
    // off again, and a kept change could not be told from an earlier one.
    struct Way {
        const char *name;
        std::function<void()> close;
        const char *flag; // the switch turned on before closing
        std::optional<QString> *global;
    };
    const Way ways[] = {
        {"the close button", [&] { click(QStringLiteral("searchOptionsClose")); }, "FourK", &globalFourK},
        {"a click beside the dialog",
         [&] { QTest::mouseClick(&m_view, Qt::LeftButton, {}, QPoint(12, m_view.height() - 12)); }, "ThreeD",
         &globalThreeD},
        {"Escape",
         [&] {
             m_view.requestActivate(); // keys reach the active window only
             ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view));
             QTest::keyClick(&m_view, Qt::Key_Escape);
         },
         "dubbing", &globalDubbing},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        click(QStringLiteral("searchPill"));
        click(QStringLiteral("searchFiltersIcon"));
        ASSERT_TRUE(test::waitUntil([&] { return visible(QStringLiteral("searchOptionsView")); }));
        // The popup moves while it opens, so a switch looked up too early would no longer be where
        // the click lands.
        ASSERT_TRUE(test::waitStill([&] { return item(QStringLiteral("searchOptionsView")); }))
            << "the popup's entrance";
        click(QStringLiteral("optionSwitch-") + QLatin1String(way.flag));
        ASSERT_EQ(*way.global, QStringLiteral("yes"));
        way.close();
        ASSERT_TRUE(test::waitUntil([&] { return !item(QStringLiteral("searchOptionsView")); }));
        // What the closing set off has been handled and drawn.
        test::waitFrames(&m_view, 3);
        // The checks below expect that nothing happens, and there is no event to wait for. The
        // extra frames and turns of the event loop give an unwanted search time to show up.
        test::turnEventLoop(20);
        // A true answer would open the search page on a cleared stack.
        EXPECT_EQ(screens.lenghtOfScreens(), depth);
        // Covers the earlier rounds as well, since the request list is not reset inside the loop.
        EXPECT_TRUE(searches().empty());
        EXPECT_EQ(*way.global, QStringLiteral("yes")) << "the change is kept";
    }
    // Reopened, the dialog shows the kept changes.
    click(QStringLiteral("searchPill"));
    click(QStringLiteral("searchFiltersIcon"));
    ASSERT_TRUE(test::waitUntil([&] { return visible(QStringLiteral("searchOptionsView")); }));
    auto *options = item(QStringLiteral("searchOptionsView"))->property("options").value<QObject *>();
    for (const char *flag : {"fourK", "threeD", "dubbing"})
        EXPECT_TRUE(options->property(flag).toBool()) << flag;
    // This switch was not touched, so it must be off: the dialog shows each value and does not
    // simply turn everything on.
    EXPECT_FALSE(options->property("subtitle").toBool());
}

TEST_F(SearchScreens, TheYearFieldsTakeFourDigitsAndWriteEveryChange)
{
    click(QStringLiteral("searchPill"));
    click(QStringLiteral("searchFiltersIcon"));
    ASSERT_TRUE(test::waitUntil([&] { return visible(QStringLiteral("searchOptionsView")); }));
    ASSERT_TRUE(test::waitStill([&] { return item(QStringLiteral("searchOptionsView")); })) << "the popup's entrance";
    // The lambdas call the getters anew at each check, so the loop compares the current value and
    // not one copied when the table was built.
    const auto yearMin = [] { return globalYearsofmin(); };
    const auto yearMax = [] { return globalYearsofmax(); };
    struct Case {
        const char *field;
        std::function<std::optional<QString>()> global;
        const char *typed;
        const char *kept;
    };
    // "202456" stops after four digits and gives 2024, and "19a99" loses its letter and gives
    // 1999. Persian digits are refused, leaving the field empty. "20b1" gives 201, so a year
    // shorter than four digits is written too.
    const Case cases[] = {
        {"yearMinField", yearMin, "x-", ""},        {"yearMinField", yearMin, "202456", "2024"},
        {"yearMinField", yearMin, "19a99", "1999"}, {"yearMaxField", yearMax, "۱۳۹۹", ""},
        {"yearMaxField", yearMax, "20b1", "201"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " typed " + c.typed);
        click(QString::fromLatin1(c.field));
        // Select all and delete, because the rows reuse the same fields and typing would otherwise
        // add to the text of the row before.
        QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_view, Qt::Key_Backspace);
        EXPECT_EQ(item(QString::fromLatin1(c.field))->property("text").toString(), QString());
        // An optional without a value does not equal an empty string, so a cleared field must
        // store an empty text and not drop the filter.
        EXPECT_EQ(c.global(), QString()) << "clearing writes the empty text";
        EXPECT_TRUE(c.global().has_value());
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(item(QString::fromLatin1(c.field))->property("text").toString(), QString::fromUtf8(c.kept));
        // Read with the dialog still open and nothing applied: the field writes to the global
        // value while typing.
        EXPECT_EQ(c.global(), QString::fromUtf8(c.kept));
    }
    // 1999 comes from the last yearMinField row; the two yearMaxField rows after it must not have
    // changed it.
    EXPECT_EQ(globalYearsofmin(), QStringLiteral("1999")) << "the other field is left alone";
}

} // namespace
