// Reading order of the shell's and the catalogue's pages in the real root window at
// 1366×768 against the demo service, signed in: each page opened by clicks or by route
// name, then checked on the laid-out geometry of its named items. What reads first
// stands on the right; a page that reads left to right fails here.
#include "app_window_fixture.h"
#include "core/state/screens.h"
#include "demo_shell_fixture.h"
#include "reading_order.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// The window and the application are static and shared by all rows of the table, so whatever a row
// opens or changes has to be undone, by the row itself, by TearDown or by the next row's return to
// home.
class ReadingOrder : public test::AppWindow<ReadingOrder> {
public:
    // The table's rows below use the hand's helpers.
    using AppWindow::backToHome;
    using AppWindow::click;
    using AppWindow::item;
    using AppWindow::onWindow;
    using AppWindow::root;
    using AppWindow::s_window;
    using AppWindow::screens;
    using AppWindow::shoot;
    using AppWindow::type;

    static void SetUpTestSuite()
    {
        startApp(QStringLiteral("tok-reading"));
        // An ASSERT that fails inside startApp returns from startApp alone; without this check the
        // set-up would go on to use a window that may not exist.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        s_window->resize(1366, 768);
        // A resize may take effect later, and the checks depend on the size: half the window, for
        // example, is expected to be 683 wide.
        ASSERT_TRUE(test::waitUntil([] { return s_window->width() == 1366 && s_window->height() == 768; }));
    }

    static QQuickItem *shown(const QString &name, QQuickItem *under = nullptr) { return shownItem(name, under); }
    // Waits up to 15 seconds and returns the item that ended the wait. When none shows, it saves a
    // screenshot named after the item and returns null without failing the test, so the caller has
    // to assert on the result.
    static QQuickItem *waitShown(const QString &name, QQuickItem *under = nullptr)
    {
        QQuickItem *found = nullptr;
        if (!test::waitUntil([&] { return (found = shown(name, under)) != nullptr; }, 15s))
            shoot(QStringLiteral("reading_order_missing_") + name + QStringLiteral(".png"));
        return found;
    }
    static QQuickItem *content() { return item(QStringLiteral("contentArea")); }
    // Positioners place what just appeared at the next polish: read geometry once still.
    static QQuickItem *settled(QQuickItem *it)
    {
        // Null passes straight through, which lets calls be nested as settled(waitShown(...)) with
        // one null check on the outcome. Whether the item really came to rest is not reported.
        if (it)
            test::waitStill([it] { return it; });
        return it;
    }
    // The page alone on the stack above home, pushed by route name.
    static void openRoute(const QString &route, const QVariantMap &arguments = {})
    {
        // Returning home first keeps the stack at one page above home whatever the previous row
        // left there. When that fails, the macro returns before the route is pushed.
        ASSERT_NO_FATAL_FAILURE(backToHome());
        screens().addScreen(ScreenSpec::route(route, arguments), false);
    }
    // Turns the wheel over the flickable until the item shows.
    static QQuickItem *scrollTo(const QString &flickName, const QString &name)
    {
        // Gives null both when the flickable never shows and when the item is still hidden after
        // 60 notches. An item that already shows is returned without turning the wheel. The
        // notches all go the same way, so something already scrolled past is not searched for
        // backwards.
        QQuickItem *flick = waitShown(flickName);
        if (!flick)
            return nullptr;
        // The middle of the flickable in window coordinates, where the wheel events are sent; it
        // is computed once because the flickable stays put while its content moves.
        const QPointF at = flick->mapToScene(QPointF(flick->width() / 2, flick->height() / 2));
        for (int i = 0; i < 60 && !shown(name); ++i) {
            test::wheelNotch(s_window, at);
            // Lets the movement of one notch end, for up to 2 seconds, before the loop looks for
            // the item again; otherwise it could send more notches than needed.
            test::waitUntil([&] { return !flick->property("moving").toBool(); }, 2s);
        }
        return shown(name);
    }
    static qreal middleY(const QQuickItem *it) { return test::windowRect(it).center().y(); }
    // Compares the left and right edges and ignores the vertical ones, with half a pixel allowed
    // for rounding. In a container from 100 to 500, an item from 480 to 500.4 passes and one from
    // 480 to 501 fails.
    static ::testing::AssertionResult inside(const QQuickItem *it, const QQuickItem *container)
    {
        if (!it || !container)
            return ::testing::AssertionFailure() << "item missing";
        const QRectF box = test::windowRect(container);
        const QRectF r = test::windowRect(it);
        if (r.left() >= box.left() - 0.5 && r.right() <= box.right() + 0.5)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << test::describe(it).toStdString() << " is cut off by "
                                             << test::describe(container).toStdString() << " across";
    }
    static void setSideBar(bool open)
    {
        QQuickItem *bar = item(QStringLiteral("sideBar"));
        ASSERT_NE(bar, nullptr);
        const qreal wanted = open ? 200 : 60;
        // The button toggles, so clicking it when the bar already has the wanted width would do
        // the opposite.
        if (bar->width() == wanted)
            return;
        click(QStringLiteral("sideBarToggle"));
        // The width has to match exactly, 200 open or 60 folded, so geometry read after this call
        // is not taken while the bar is still changing.
        ASSERT_TRUE(test::waitUntil([&] { return bar->width() == wanted; }));
    }
    // Every text field of the page: the label at the start of its outline, the leading
    // icon before the text, the eye after it.
    static void checkFields(QQuickItem *page)
    {
        std::vector<QQuickItem *> boxes;
        // An invisible item is dropped with its whole subtree, so the fields of a form that is
        // hidden but still in the tree are not checked. A box whose centre lies outside the window
        // is left out, though its children are still visited.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *it) {
            if (!it->isVisible())
                return;
            if (it->objectName() == QLatin1String("fieldBox") && onWindow(it))
                boxes.push_back(it);
            for (QQuickItem *child : it->childItems())
                collect(child);
        };
        collect(page);
        // Without a box the loop below would check nothing and boxes.front() would be undefined.
        ASSERT_FALSE(boxes.empty());
        for (QQuickItem *box : boxes) {
            QQuickItem *label = test::findItem(box, QStringLiteral("fieldLabel"));
            EXPECT_TRUE(test::startsAtRight(label, box, 24));
            QQuickItem *input = test::findItem(box, QStringLiteral("singleLineInput"));
            QQuickItem *icon = test::findItem(box, QStringLiteral("fieldIcon"));
            QQuickItem *eye = test::findItem(box, QStringLiteral("fieldEye"));
            // The icon and the eye are optional: a field that lacks one, or hides it, is not held
            // to the order.
            if (icon && icon->isVisible())
                EXPECT_TRUE(test::readsBefore(icon, input));
            if (eye && eye->isVisible())
                EXPECT_TRUE(test::readsBefore(input, eye));
        }
        // Typed text starts at the right of the field.
        QQuickItem *input = test::findItem(boxes.front(), QStringLiteral("singleLineInput"));
        // Goes by click and focus as a person would, and waits for the focus because keys typed
        // earlier would go elsewhere.
        ASSERT_NO_FATAL_FAILURE(click(input));
        ASSERT_TRUE(test::waitUntil([&] { return input->hasActiveFocus(); }));
        type(QStringLiteral("abc"));
        // Compares the end of the text, so something already in the field does not disturb the
        // check.
        ASSERT_TRUE(test::waitUntil([&] { return input->property("text").toString().endsWith(QLatin1String("abc")); }));
        const QRectF cursor = input->property("cursorRectangle").toRectF();
        // The cursor's position is in the input's own coordinates. In an input 300 wide it has to
        // stand beyond 150 after three letters; text starting at the left would leave it near the
        // left edge.
        EXPECT_GT(cursor.x(), input->width() / 2) << "typed text stands at the left; cursor at " << cursor.x();
    }
};

// One page: how a person opens it, then what must read right to left on it.
struct PageCase {
    // Becomes the last part of the test's name and part of the failure screenshot's file name, so
    // it has to be unique in the table and made of letters, digits or underscores.
    const char *name;
    // Returns nothing, which is what lets the rows use ASSERT macros; a failed one ends the row's
    // lambda, and TearDown still runs.
    std::function<void()> openAndCheck;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PageCase.
// Failures then print the row's name instead of the bytes of the struct.
void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }

class ReadingOrderPages : public ReadingOrder, public ::testing::WithParamInterface<PageCase> {
protected:
    // A row that failed half way leaves no panel open over the next one.
    void TearDown() override
    {
        // The screenshot comes before the clean-up below, so it shows the page as the failure left
        // it.
        if (HasFailure())
            shoot(QStringLiteral("reading_order_failed_") + QString::fromLatin1(GetParam().name)
                  + QStringLiteral(".png"));
        QQuickItem *overlay = item(QStringLiteral("settingsOverlay"));
        if (overlay && overlay->isVisible()) {
            const QRectF box = test::windowRect(item(QStringLiteral("settingsPanelBox")));
            // The click has to land beside the panel, so it goes to the other half of the window.
            // With a panel from 683 to 1366 the centre is 1024.5, beyond 683, and the click goes
            // to x = 341; for a panel on the left it goes to x = 1024.
            const int x = box.center().x() > s_window->width() / 2 ? s_window->width() / 4 : s_window->width() * 3 / 4;
            QTest::mouseClick(s_window, Qt::LeftButton, {}, QPoint(x, s_window->height() / 2));
            test::waitUntil([&] { return !overlay->isVisible(); });
        }
        // The filter dialog is closed before the search field and the categories menu are dealt
        // with, since their buttons are clicked with the pointer and an open dialog could be in
        // the way.
        if (shown(QStringLiteral("searchOptionsView"))) {
            QTest::keyClick(s_window, Qt::Key_Escape);
            test::waitUntil([] { return !shown(QStringLiteral("searchOptionsView")); });
        }
        if (QQuickItem *close = shown(QStringLiteral("searchClose"))) {
            test::clickResting(close);
            test::waitUntil([] { return !shown(QStringLiteral("searchClose")); });
        }
        // The button opens as well as closes the menu, so it is clicked only while the menu shows.
        if (shown(QStringLiteral("categoryKinds"))) {
            test::clickResting(item(QStringLiteral("categoriesButton")));
            test::waitUntil([] { return !shown(QStringLiteral("categoryKinds")); });
        }
    }
};

// The rows are plain data until a test calls them; the lambdas look their items up at that moment,
// when the window exists.
const PageCase kPages[] = {
    {"PlayerSettingsPanel",
     [] {
         // The panel covers the right half; a click on the left half closes it.
         ReadingOrder::click(QStringLiteral("footButton-settings"));
         QQuickItem *box = ReadingOrder::waitShown(QStringLiteral("settingsPanelBox"));
         ASSERT_NE(box, nullptr);
         ASSERT_TRUE(test::waitUntil([&] { return ReadingOrder::onWindow(box); }));
         EXPECT_TRUE(test::startsAtRight(box, ReadingOrder::root(), 0.5));
         EXPECT_DOUBLE_EQ(box->width(), ReadingOrder::s_window->width() / 2.0);
         // x = 341 in a window 1366 wide, well left of the panel, which begins at 683.
         QTest::mouseClick(ReadingOrder::s_window, Qt::LeftButton, {},
                           QPoint(ReadingOrder::s_window->width() / 4, ReadingOrder::s_window->height() / 2));
         EXPECT_TRUE(
             test::waitUntil([] { return !ReadingOrder::item(QStringLiteral("settingsOverlay"))->isVisible(); }));
     }},
    {"InlineSearch",
     [] {
         ReadingOrder::click(QStringLiteral("searchPill"));
         QQuickItem *field = ReadingOrder::settled(ReadingOrder::waitShown(QStringLiteral("searchField")));
         ASSERT_NE(field, nullptr);
         // From the right: the close button, then the field, then the filters icon.
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("searchClose")), field));
         EXPECT_TRUE(test::readsBefore(field, ReadingOrder::shown(QStringLiteral("searchFiltersIcon"))));
         ReadingOrder::click(field);
         // Each letter is sent as the text of a key event with no particular key code, so the
         // field receives the Persian letter whatever keyboard layout the machine has.
         for (const QChar c : QStringLiteral("شب"))
             QTest::sendKeyEvent(QTest::Click, ReadingOrder::s_window, Qt::Key_unknown, QString(c), Qt::NoModifier);
         QQuickItem *panel = ReadingOrder::waitShown(QStringLiteral("searchPanel"));
         ASSERT_NE(panel, nullptr);
         // Waiting for the second result ensures there are two to compare, and lets the list come
         // to rest before the positions are read.
         QQuickItem *second = ReadingOrder::settled(ReadingOrder::waitShown(QStringLiteral("searchResult-1"), panel));
         ASSERT_NE(second, nullptr);
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("searchResult-0"), panel), second));
         QQuickItem *title = ReadingOrder::shown(QStringLiteral("searchPanelTitle"), panel);
         EXPECT_TRUE(test::startsAtRight(title, panel, 16.5));
         EXPECT_TRUE(test::readsBefore(title, ReadingOrder::shown(QStringLiteral("searchShowMore"), panel)));
         ReadingOrder::shoot(QStringLiteral("reading_order_search_panel.png"));
         ReadingOrder::click(QStringLiteral("searchClose"));
         // The field is gone before the row ends, so the next one starts without an open search.
         EXPECT_TRUE(test::waitUntil([] { return !ReadingOrder::shown(QStringLiteral("searchField")); }));
     }},
    {"SignInFields",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::openRoute(QStringLiteral("SignInUpPage")));
         QQuickItem *page = ReadingOrder::waitShown(QStringLiteral("signInUpPage"));
         ASSERT_NE(page, nullptr);
         ASSERT_NE(ReadingOrder::settled(ReadingOrder::waitShown(QStringLiteral("passwordField"), page)), nullptr);
         // The segments are read right after this, so they are given time to reach their final
         // place.
         ReadingOrder::settled(ReadingOrder::shown(QStringLiteral("segment1"), page));
         // "ورود" first.
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("segment0"), page),
                                       ReadingOrder::shown(QStringLiteral("segment1"), page)));
         ReadingOrder::checkFields(page);
     }},
    {"SignUpFields",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::openRoute(QStringLiteral("SignInUpPage")));
         QQuickItem *page = ReadingOrder::waitShown(QStringLiteral("signInUpPage"));
         ASSERT_NE(page, nullptr);
         ReadingOrder::click(ReadingOrder::waitShown(QStringLiteral("segment1"), page));
         // The mobile field shows that the second segment's form has come up; checkFields collects
         // whatever is visible at the time of the call and would otherwise see the form before it.
         ASSERT_NE(ReadingOrder::waitShown(QStringLiteral("mobileField"), page), nullptr);
         ReadingOrder::checkFields(page);
     }},
    {"RecoveryFields",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::openRoute(QStringLiteral("/forgot")));
         QQuickItem *page = ReadingOrder::waitShown(QStringLiteral("forgotPasswordPage"));
         ASSERT_NE(page, nullptr);
         ASSERT_NE(ReadingOrder::waitShown(QStringLiteral("forgotField"), page), nullptr);
         ReadingOrder::checkFields(page);
     }},
    {"HomeRows",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::backToHome());
         QQuickItem *list = ReadingOrder::waitShown(QStringLiteral("homeList"));
         ASSERT_NE(list, nullptr);
         QQuickItem *title = ReadingOrder::waitShown(QStringLiteral("rowTitle"), list);
         EXPECT_TRUE(test::startsAtRight(title, ReadingOrder::content(), 16.5));
         EXPECT_TRUE(test::readsBefore(title, ReadingOrder::shown(QStringLiteral("rowMore"), list)));
         QQuickItem *second = ReadingOrder::waitShown(QStringLiteral("rowCard-1"), list);
         ASSERT_NE(second, nullptr);
         // Every home row may hold a "rowCard-0", so the first card is looked up beside the second
         // one, under the same parent, to compare two cards of one row.
         QQuickItem *first = ReadingOrder::shown(QStringLiteral("rowCard-0"), second->parentItem());
         EXPECT_TRUE(test::readsBefore(first, second));
         EXPECT_TRUE(test::startsAtRight(first, ReadingOrder::content(), 16.5));
         // The suggestion slider, where the home layout has one, alone runs from the left edge.
         if (QQuickItem *slide = ReadingOrder::settled(ReadingOrder::shown(QStringLiteral("sliderCard-1")))) {
             // The arguments are swapped against the other rows: card 1 has to stand right of card
             // 0. A layout without a slider, or with a single card, skips the check.
             EXPECT_TRUE(test::readsBefore(slide, ReadingOrder::shown(QStringLiteral("sliderCard-0"))));
         }
     }},
    {"Notifications",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::backToHome());
         ReadingOrder::click(QStringLiteral("notificationsButton"));
         QQuickItem *page = ReadingOrder::waitShown(QStringLiteral("notificationsPage"));
         ASSERT_NE(page, nullptr);
         QQuickItem *card = ReadingOrder::waitShown(QStringLiteral("notification-0"), page);
         ASSERT_NE(card, nullptr);
         EXPECT_TRUE(
             test::startsAtRight(ReadingOrder::shown(QStringLiteral("notificationsHeading"), page), page, 16.5));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("notificationIcon"), card),
                                       ReadingOrder::shown(QStringLiteral("notificationTitle"), card)));
         QQuickItem *mark = test::findItem(card, QStringLiteral("unreadMark"));
         // The card carries one mark or the other depending on whether it was read, and either
         // satisfies the check, so the row does not depend on the demo's state.
         if (!mark)
             mark = test::findItem(card, QStringLiteral("readMark"));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("notificationDate"), card), mark));
     }},
    {"CategoriesMenu",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::backToHome());
         ReadingOrder::click(QStringLiteral("categoriesButton"));
         QQuickItem *second = ReadingOrder::waitShown(QStringLiteral("categoryEntry-1"));
         ASSERT_NE(second, nullptr);
         EXPECT_TRUE(test::startsAtRight(ReadingOrder::shown(QStringLiteral("categoriesPanel")),
                                         ReadingOrder::content(), 16.5));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("categoryKinds")),
                                       ReadingOrder::shown(QStringLiteral("categoryEntries"))));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("categoryEntry-0")), second));
         // The second click on the same button closes the menu again.
         ReadingOrder::click(QStringLiteral("categoriesButton"));
         EXPECT_TRUE(test::waitUntil([] { return !ReadingOrder::shown(QStringLiteral("categoryEntry-1")); }));
     }},
    {"ArchivePageBar",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::backToHome());
         ReadingOrder::click(QStringLiteral("sideEntry-ArchivePage"));
         ASSERT_NE(ReadingOrder::settled(ReadingOrder::waitShown(QStringLiteral("resultCard-1"))), nullptr);
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("archiveTab-0")),
                                       ReadingOrder::shown(QStringLiteral("archiveTab-1"))));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("archiveFilter-sorder")),
                                       ReadingOrder::shown(QStringLiteral("archiveFilter-genre"))));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("resultCard-0")),
                                       ReadingOrder::shown(QStringLiteral("resultCard-1"))));
         // The pager stands below the results, so the list is wheeled down first. The page buttons
         // are looked up after the scroll, because their positions change with it.
         QQuickItem *next = ReadingOrder::settled(
             ReadingOrder::scrollTo(QStringLiteral("archiveScroll"), QStringLiteral("nextPage")));
         ASSERT_NE(next, nullptr);
         QQuickItem *one = ReadingOrder::shown(QStringLiteral("pageButton-1"));
         EXPECT_TRUE(test::readsBefore(one, ReadingOrder::shown(QStringLiteral("pageButton-2"))));
         EXPECT_TRUE(test::readsBefore(one, next));
         // The arrows stand level with the numbers.
         EXPECT_NEAR(ReadingOrder::middleY(next), ReadingOrder::middleY(one), 0.5);
     }},
    {"SearchPageWithOpenSideBar",
     [] {
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::backToHome());
         // The open bar is 140 wider than the folded one, which leaves the page less room. That is
         // the condition under which the search button must still fit inside the content area.
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::setSideBar(true));
         ASSERT_NO_FATAL_FAILURE(
             ReadingOrder::openRoute(QStringLiteral("SearchPage"), {{QStringLiteral("text"), QStringLiteral("شب")}}));
         QQuickItem *button = ReadingOrder::waitShown(QStringLiteral("searchButton"));
         ASSERT_NE(button, nullptr);
         ASSERT_NE(ReadingOrder::settled(ReadingOrder::waitShown(QStringLiteral("resultCard-1"))), nullptr);
         QQuickItem *page = ReadingOrder::shown(QStringLiteral("searchPage"));
         EXPECT_TRUE(test::startsAtRight(ReadingOrder::shown(QStringLiteral("searchTitle"), page), page, 16.5));
         EXPECT_TRUE(ReadingOrder::inside(button, ReadingOrder::content()));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("typeItem-0"), page),
                                       ReadingOrder::shown(QStringLiteral("typeItem-1"), page)));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("genreButton"), page), button));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("resultCard-0"), page),
                                       ReadingOrder::shown(QStringLiteral("resultCard-1"), page)));
         ReadingOrder::shoot(QStringLiteral("reading_order_search_page.png"));

         // The filter dialog: pairs read from the right, the last switch whole.
         ReadingOrder::click(QStringLiteral("advancedFiltersButton"));
         // The dialog's pairs are compared by position, so it has to be at rest before the first
         // of them is read.
         QQuickItem *view = ReadingOrder::settled(ReadingOrder::waitShown(QStringLiteral("searchOptionsView")));
         ASSERT_NE(view, nullptr);
         EXPECT_TRUE(test::startsAtRight(ReadingOrder::shown(QStringLiteral("searchOptionsTitle"), view), view, 0.5));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("selector-minadvsimdbrate"), view),
                                       ReadingOrder::shown(QStringLiteral("selector-advscountry"), view)));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("yearMinField"), view),
                                       ReadingOrder::shown(QStringLiteral("yearMaxField"), view)));
         QQuickItem *last = ReadingOrder::scrollTo(QStringLiteral("searchOptionsScroll"),
                                                   QStringLiteral("optionSwitch-ThreeD"));
         ASSERT_NE(last, nullptr);
         // Two containers are checked because being whole inside the dialog does not prove the
         // switch is on the window: the dialog itself could reach past its edge.
         EXPECT_TRUE(ReadingOrder::inside(last, view));
         EXPECT_TRUE(ReadingOrder::inside(last, ReadingOrder::root()));
         EXPECT_TRUE(test::readsBefore(ReadingOrder::shown(QStringLiteral("optionSwitch-online"), view),
                                       ReadingOrder::shown(QStringLiteral("optionSwitch-dubbing"), view)));
         ReadingOrder::shoot(QStringLiteral("reading_order_search_options.png"));
         ReadingOrder::click(QStringLiteral("searchOptionsClose"));
         EXPECT_TRUE(test::waitUntil([] { return !ReadingOrder::shown(QStringLiteral("searchOptionsView")); }));
         // The bar's state outlives the row in the shared window, so it is folded back for the
         // tests that follow.
         ASSERT_NO_FATAL_FAILURE(ReadingOrder::setSideBar(false));
     }},
};

TEST_P(ReadingOrderPages, ReadsFromTheRight) { GetParam().openAndCheck(); }

// The generator replaces the numeric suffix by the row's name, giving
// Pages/ReadingOrderPages.ReadsFromTheRight/HomeRows, so a single page can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Pages, ReadingOrderPages, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

} // namespace
