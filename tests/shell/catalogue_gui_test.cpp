// The inline search panel, and the shell with its categories menu over the home
// screen, on screen under Xvfb over the demo service; screenshots go to
// build/screenshots/.
#include "await_task.h"
#include "core/images/cached_image.h"
#include "core/platform/window_manager.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "data/models/search_globals.h"
#include "data/repositories/splash/app_init_provider.h"
#include "demo_service_process.h"
#include "demo_shell_fixture.h"
#include "shell/categories/categories_menu.h"
#include "shell/search/inline_search.h"
#include "shell/shell_module.h"
#include "test_support.h"

#include <algorithm>

#include <QClipboard>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// The search parts alone, without the rest of the shell. One InlineSearch is declared in the
// window and handed to the pill and the panel when their loaders finish, so both work on the same
// state; the alias lets C++ reach it as a property of the window.
const char *kScene = R"(
import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Shell

Window {
    width: 1366; height: 768; visible: true
    color: "#010102"
    property alias search: search
    InlineSearch { id: search }
    // The pill reads the search flag from the shell's controller.
    LandingController { id: shell }
    Rectangle {
        id: topBar
        width: parent.width; height: 80; color: "#0C0F14"
        Loader {
            anchors.centerIn: parent
            source: "qrc:/Kivorel/Shell/search/qml/InlineSearchPill.qml"
            onLoaded: {
                item.search = search
                item.shell = shell
            }
        }
    }
    Item {
        id: contentArea
        anchors.top: topBar.bottom; anchors.bottom: parent.bottom; width: parent.width
        Text {
            anchors.centerIn: parent
            text: "صفحه اصلی"
            color: "#444"; font.pixelSize: 48
        }
        Loader {
            anchors.fill: parent
            source: "qrc:/Kivorel/Shell/search/qml/InlineSearchPanel.qml"
            onLoaded: item.search = search
        }
    }
}
)";

// One demo service, one engine and one scene window serve the whole suite. Only the first test
// drives the scene window; the others build a view of their own and lean on the shared set-up.
// Stored tokens, search globals and the window manager outlive a test, so a test that changes them
// puts them back at its end.
class CatalogueScreens : public ::testing::Test {
protected:
    // The order matters: the demo has to run before the client is pointed at it, and the fonts and
    // the shell are in place before the scene that uses them is loaded. The window must be exposed
    // before a test relies on what it draws.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_demo = new test::DemoServiceProcess;
        ASSERT_TRUE(s_demo->start());
        test::pointClientAtDemo(*s_dir, *s_demo);
        StyleConstants::loadFonts();
        shell::install();
        s_engine = new QQmlApplicationEngine;
        s_engine->addImportPath(QStringLiteral("qrc:/"));
        s_engine->loadData(kScene);
        ASSERT_FALSE(s_engine->rootObjects().isEmpty());
        s_window = qobject_cast<QQuickWindow *>(s_engine->rootObjects().first());
        ASSERT_TRUE(test::waitUntil([] { return s_window->isExposed(); }));
    }
    static void TearDownTestSuite()
    {
        // The engine goes first and takes the scene with it while the service still runs. The
        // directory the client was pointed at goes last, after the vault has been reset.
        delete s_engine;
        delete s_demo;
        SessionVault::instance().resetForTests();
        delete s_dir;
    }
    static void shoot(const QString &name) { shoot(*s_window, name); }
    // Waits for the window to draw nothing more before a picture; an animation that never
    // ends only makes the picture wait its time-out.
    static void settleForPicture(QQuickWindow &window) { test::waitIdle(&window, 250ms, 3s); }
    static void shoot(QQuickWindow &window, const QString &name)
    {
        // Creating the path succeeds when the directory is already there, so each picture can do
        // it. A picture of the same name is overwritten.
        const QString dir = QStringLiteral(KIVOREL_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(window.grabWindow().save(dir + QLatin1Char('/') + name));
    }
    // Walks the item tree and adds one for each visible image whose status is Ready. An image
    // under a hidden parent counts as not visible, and one still loading adds nothing. Callers
    // wait for exactly 3, so a surplus poster fails them as a missing one does.
    static int readyPosters(QQuickItem *item)
    {
        int n = 0;
        if (auto *img = qobject_cast<CachedImage *>(item); img && img->isVisible())
            n += img->status() == CachedImage::Ready;
        for (auto *child : item->childItems())
            n += readyPosters(child);
        return n;
    }
    template <class T>
    static T *prop(const char *name)
    {
        // Gives null when the window has no such property or it holds another type, so callers
        // check the result before using it.
        return s_window->property(name).value<T *>();
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline test::DemoServiceProcess *s_demo = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    static inline QQuickWindow *s_window = nullptr;
};

TEST_F(CatalogueScreens, APersianQueryShowsThreePosterCards)
{
    auto *search = prop<shell::InlineSearch>("search");
    ASSERT_NE(search, nullptr);
    search->openSearch();
    search->setText(QStringLiteral("شب"));
    // Both conditions are needed: before the search has begun `searching` may still be false, and
    // while it runs the panel may show without its final cards.
    ASSERT_TRUE(test::waitUntil([&] { return search->panelVisible() && !search->searching(); }, 10s));
    EXPECT_EQ(search->cards().size(), 3);
    for (const auto &c : search->cards())
        EXPECT_TRUE(c.toMap()["title"].toString().contains(QStringLiteral("شب")));
    // Every poster arrives through the cache.
    EXPECT_TRUE(test::waitUntil([] { return readyPosters(s_window->contentItem()) == 3; }, 10s));
    settleForPicture(*s_window);
    shoot(QStringLiteral("inline_search_panel.png"));
    // The scene is shared by the suite, so the panel is not left open.
    search->close();
}

TEST_F(CatalogueScreens, TheShellOpensTheCategoriesMenuOverTheHomeScreen)
{
    // Being signed in takes both ends: the client stores the token and user id 42, and the demo is
    // given a session with the same pair. The side bar's user name at the end of the test rests on
    // it.
    const QString token = QStringLiteral("tok-categories");
    ASSERT_TRUE(test::awaitTask(JwtTokenHelper().saveNewJwtTokens(token, token)).get());
    LocalStorageCore().save(LocalStorageCore::kUserId, 42);
    ASSERT_TRUE(s_demo->addSession(token, 42));
    // The splash screen has loaded the home payload before the shell shows.
    auto &container = state::ProviderContainer::instance();
    // Invalidated first, so that the value waited for is one loaded with the session just added
    // and not one left from before.
    container.invalidate(kivorelSplashDataProvider);
    ASSERT_TRUE(test::waitUntil([&] { return container.read(kivorelSplashDataProvider).hasValue(); }));

    QQuickView view;
    // A fatal failure inside the helper returns from the helper alone; the macro makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(test::showLandingShell(view));
    // Looked up anew on each call, because the panel's items come and go as it opens and closes; a
    // pointer kept from an earlier opening could dangle.
    const auto item = [&](const QString &name) { return test::findItem(view.rootObject(), name); };
    // A failed assertion here leaves only the lambda. The failure is recorded, and the test runs
    // on to its next wait.
    const auto click = [&](const QString &name) {
        QQuickItem *it = item(name);
        ASSERT_TRUE(it && it->isVisible()) << name.toStdString();
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint());
    };
    // The last entry of the screen stack is the one on top.
    const auto topRoute = [] {
        return QVariant(state::ProviderContainer::instance().read(screensProvider)->state().back().name);
    };
    ASSERT_TRUE(test::waitUntil([&] { return item("topBar") && item("topBar")->isVisible(); }));

    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") && item("categoriesPanel")->isVisible(); }));
    // The panel stands at the top right of the content area, its entries in payload order.
    QQuickItem *content = item("contentArea");
    // Both rectangles are mapped to the scene, so their edges compare whatever their parents are.
    // With an area ending at x = 1366 the panel would have to end at 1350.
    const QRectF area = content->mapRectToScene(content->boundingRect());
    const QRectF panel = item("categoriesPanel")->mapRectToScene(item("categoriesPanel")->boundingRect());
    EXPECT_DOUBLE_EQ(panel.right(), area.right() - 16);
    EXPECT_DOUBLE_EQ(panel.top(), area.top() + 16);
    // Entries are numbered from 0, so number 11 shows that at least twelve were made.
    ASSERT_NE(item("categoryEntry-11"), nullptr);
    // The layout runs right to left: the first entry has the greater x.
    EXPECT_GT(item("categoryEntry-0")->mapToScene({0, 0}).x(), item("categoryEntry-1")->mapToScene({0, 0}).x())
        << "the first entry at the reading edge";
    settleForPicture(view);
    shoot(view, QStringLiteral("categories.png"));

    click("categoryKind-2");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoryGenres") != nullptr; }));
    // The grid grows into place; a loaded machine reads it mid-way.
    EXPECT_TRUE(test::waitUntil([&] { return qFuzzyCompare(item("categoryGenres")->width(), 1366 / 1.5); }))
        << item("categoryGenres")->width();
    // The column count follows the window's width of 1366, not the narrower grid's 910.67.
    EXPECT_EQ(item("categoryGenres")->property("columns").toInt(), StyleConstants::calculateItemsCount(1366));
    EXPECT_EQ(item("categoryGenres")->property("series").toBool(), false);
    settleForPicture(view);
    shoot(view, QStringLiteral("categories_film_genres.png"));

    // A click beside the panel closes it; reopened it shows the film genres again.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(int(area.left()) + 20, int(area.bottom()) - 20));
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") == nullptr; }));
    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoryGenres") != nullptr; }));
    // The same button closes an open panel, so each click waits for its outcome before the next;
    // two clicks in a row could otherwise cancel out.
    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") == nullptr; }));

    click("categoriesButton");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") != nullptr; }));
    // The panel reopens on the kind chosen last, the film genres, so the first kind has to be
    // picked again before its entries can be waited for.
    click("categoryKind-0");
    ASSERT_TRUE(test::waitUntil([&] { return item("categoryEntry-5") != nullptr; }));
    click("categoryEntry-5"); // "suggested"
    ASSERT_TRUE(test::waitUntil([&] { return item("categoriesPanel") == nullptr; }));
    // Choosing an entry closes the panel, puts the query screen on top and leaves its criteria in
    // the search globals. They are process-wide, so they are reset here, or later searches would
    // inherit order 7 and the two flags.
    EXPECT_EQ(topRoute(), "/query");
    EXPECT_EQ(globalSearchOrder, "7");
    EXPECT_EQ(globalSuggestions, "1");
    EXPECT_EQ(globalOnlinePlay, "1");
    resetSearchGlobals();

    // The side bar open with the signed-in user's name.
    click("sideBarToggle");
    // Unlike the panel, the side bar stays the same item and only changes its width, so its
    // pointer can be kept. The wait ends at the full 200 pixels.
    QQuickItem *side = item("sideBar");
    ASSERT_TRUE(test::waitUntil([&] { return qFuzzyCompare(side->width(), 200.0); }, 3s));
    // The name can arrive after the bar has opened, so an item that is visible but still empty is
    // not enough.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *name = item("userBoxName");
        return name && name->isVisible() && !name->property("text").toString().isEmpty();
    }));
    click("backButton");
    settleForPicture(view);
    shoot(view, QStringLiteral("sidebar.png"));
    click("sideBarToggle");

    // The view is a local and dies with this test, while the window manager is a singleton, so it
    // lets go of the window while the view still exists.
    WindowManager::instance().setWindow(nullptr);
    SessionVault::instance().resetForTests();
}
} // namespace

namespace {

// Typed into the shell's own pill with real keys; the panel covers the content area.
TEST_F(CatalogueScreens, TheShellsSearchPanelDimsTheContentAreaAndClosesOnAClickThere)
{
    auto &container = state::ProviderContainer::instance();
    container.invalidate(kivorelSplashDataProvider);
    ASSERT_TRUE(test::waitUntil([&] { return container.read(kivorelSplashDataProvider).hasValue(); }));
    // Comes after the home payload has arrived and before the typing whose request is looked up
    // below.
    ASSERT_TRUE(s_demo->reset());

    QQuickView view;
    ASSERT_NO_FATAL_FAILURE(test::showLandingShell(view));
    const auto item = [&](const char *name) { return test::findItem(view.rootObject(), QString::fromLatin1(name)); };
    const auto centreOf = [](QQuickItem *it) {
        return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
    };
    ASSERT_TRUE(test::waitUntil([&] { return item("searchPill") && item("searchPill")->isVisible(); }));
    // The controller is taken from the shell's own top bar, so the checks read the very object
    // that the typed keys change.
    auto *search = item("topBar")->property("inlineSearch").value<shell::InlineSearch *>();
    ASSERT_NE(search, nullptr);

    // Two clicks: the first, on the pill, brings up the field, and the second, in the field
    // itself, gives it the focus that the keys need.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(item("searchPill")));
    ASSERT_TRUE(test::waitUntil([&] { return item("searchField")->isVisible(); }));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(item("searchField")));
    // Persian letters have no Latin-1 form for keyClick to send, so each one travels as the text
    // of an event with an unknown key.
    for (const QChar c : QStringLiteral("شب"))
        QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(search->text(), QStringLiteral("شب"));
    QQuickItem *panel = nullptr;
    // The predicate also stores the panel it finds, so the pointer used below is the one that met
    // the condition.
    ASSERT_TRUE(
        test::waitUntil([&] { return (panel = item("searchPanel")) && panel->isVisible() && !search->searching(); },
                        10s));
    // Counted from the panel down, so that images of the home screen behind it do not add to the
    // three.
    EXPECT_TRUE(test::waitUntil([&] { return readyPosters(panel) == 3; }, 10s));
    // Poster titles are drawn in Poppins, not in the Persian face.
    QQuickItem *title = test::findItem(panel, QStringLiteral("posterTitle"));
    ASSERT_NE(title, nullptr);
    // QFontInfo tells which font is really used, not which was asked for, so a fallback for a font
    // that failed to load would show here.
    EXPECT_EQ(QFontInfo(title->property("font").value<QFont>()).family(), QStringLiteral("Poppins"));

    // The fast search carries the default years of the home payload.
    const auto sent = s_demo->requests();
    // The first request with this path is taken. A request without a path reads as an empty string
    // and is passed over, and a failure prints the whole list.
    const auto fast = std::find_if(sent.begin(), sent.end(),
                                   [](const auto &r) { return r.value("path", "") == "search_fast"; });
    ASSERT_NE(fast, sent.end()) << sent.dump();
    EXPECT_EQ((*fast)["params"].value("yearsofmin", ""), defaultYearsofmin.toStdString()) << fast->dump();
    EXPECT_EQ((*fast)["params"].value("yearsofmax", ""), defaultYearsofmax.toStdString()) << fast->dump();

    // The dimmed layer is the content area; the panel stands at its top left corner.
    QQuickItem *content = item("contentArea");
    const QRectF area = content->mapRectToScene(content->boundingRect());
    QQuickItem *backdrop = item("searchBackdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->mapRectToScene(backdrop->boundingRect()), area);
    const QRectF box = panel->mapRectToScene(panel->boundingRect());
    // The panel keeps 16 pixels from the area's left and top edges and a fixed width: in an area
    // starting at x = 0 it would reach from 16 to 616.
    EXPECT_DOUBLE_EQ(box.left(), area.left() + 16);
    EXPECT_DOUBLE_EQ(box.top(), area.top() + 16);
    EXPECT_DOUBLE_EQ(box.width(), 600);
    settleForPicture(view);
    shoot(view, QStringLiteral("shell_search_panel.png"));

    // A click on the panel itself keeps it; one on the dimmed area closes it, the text stays.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(int(box.center().x()), int(box.top()) + 4));
    // That nothing happens cannot be waited for, so frames are drawn and the event loop is turned
    // to give the click time to take effect before the panel is found still open.
    test::waitFrames(&view, 3);
    test::turnEventLoop();
    EXPECT_TRUE(search->isOpen());
    // Forty pixels in from the bottom right corner, away from the panel at the top left.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(int(area.right()) - 40, int(area.bottom()) - 40));
    ASSERT_TRUE(test::waitUntil([&] { return !search->isOpen(); }));
    EXPECT_FALSE(item("searchPanelLayer")->isVisible());
    EXPECT_EQ(search->text(), QStringLiteral("شب"));

    search->close();
    WindowManager::instance().setWindow(nullptr);
}

// A long press on a code cell only offers the clipboard; the code changes on "Paste" alone.
TEST_F(CatalogueScreens, LongPressOnACodeCellAsksBeforePasting)
{
    struct Case {
        const char *what;
        const char *clipboard;
        const char *button; // nullptr: no dialog may open
        const char *code;
    };
    // Each case starts with "9" typed, and `code` is what must stand there at the end. "
    // 1234567890 " is trimmed to ten digits and cut to four, giving "1234": the paste replaces the
    // 9 and does not follow it, which would give "9123". Three spaces trim to nothing, so there is
    // nothing to offer.
    const Case cases[] = {
        {"cancelled", "  1234567890 ", "pasteCodeCancel", "9"},
        {"pasted, trimmed and cut to the cells", "  1234567890 ", "pasteCodeAccept", "1234"},
        {"blank clipboard", "   ", nullptr, "9"},
    };
    for (const auto &c : cases) {
        // A new view for each case, so neither a code nor a dialog carries over from the one
        // before.
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(480, 640);
        view.setSource(QUrl(QStringLiteral("qrc:/Kivorel/Core/ui/qml/VerifyCode.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << c.what;
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto *sheet = view.rootObject()->property("sheetState").value<QObject *>();
        ASSERT_NE(sheet, nullptr);
        QQuickItem *cells = test::findItem(view.rootObject(), QStringLiteral("pinCells"));
        ASSERT_NE(cells, nullptr);
        const QPoint cell = cells->mapToScene(QPointF(24, 24)).toPoint();

        QTest::mouseClick(&view, Qt::LeftButton, {}, cell);
        QTest::keyClick(&view, Qt::Key_9);
        // Proves that the click gave the cells the focus, and sets the known code that later
        // checks compare with.
        ASSERT_EQ(sheet->property("code").toString(), QStringLiteral("9")) << c.what;

        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        // Held until the cells' mouse area takes it as a long press.
        // The nearest mouse area over the cells: the first found going up from them.
        QQuickItem *cellsArea = nullptr;
        // Starts with the children of the cells and climbs one parent at a time, stopping at the
        // first level with a match. An item matches when it has the mouse area's long-press signal
        // and covers the pressed point; among siblings the last match wins.
        for (QQuickItem *up = cells; up && !cellsArea; up = up->parentItem()) {
            for (QQuickItem *child : up->childItems()) {
                if (child->metaObject()->indexOfSignal("pressAndHold(QQuickMouseEvent*)") >= 0
                    && child->mapRectToScene(child->boundingRect()).contains(cell))
                    cellsArea = child;
            }
        }
        ASSERT_NE(cellsArea, nullptr) << c.what;
        QSignalSpy held(cellsArea, SIGNAL(pressAndHold(QQuickMouseEvent *)));
        QTest::mousePress(&view, Qt::LeftButton, {}, cell);
        // Waiting for the signal instead of a fixed time makes the test independent of the
        // platform's long-press interval. The button is released only after that, or it would be
        // an ordinary click.
        ASSERT_TRUE(test::waitUntil([&] { return held.count() > 0; })) << c.what << ": the press is held";
        QTest::mouseRelease(&view, Qt::LeftButton, {}, cell);
        test::waitFrames(&view);
        EXPECT_EQ(sheet->property("code").toString(), QStringLiteral("9")) << c.what << ": changed before asking";

        QQuickItem *dialogButton = c.button ? test::findItem(view.contentItem(), QString::fromLatin1(c.button))
                                            : nullptr;
        if (!c.button) {
            auto *dialog = test::findItem(view.contentItem(), QStringLiteral("pasteCodeDialog"));
            EXPECT_TRUE(!dialog || !dialog->isVisible()) << c.what;
        } else {
            ASSERT_TRUE(test::waitUntil([&] {
                dialogButton = test::findItem(view.contentItem(), QString::fromLatin1(c.button));
                return dialogButton && dialogButton->isVisible();
            })) << c.what;
            QObject *dialog = view.rootObject()->findChild<QObject *>(QStringLiteral("pasteCodeDialog"));
            ASSERT_NE(dialog, nullptr);
            // `opened` turns true only when the opening transition has finished; until then the
            // button may still be moving under the pointer.
            ASSERT_TRUE(test::waitUntil([&] { return dialog->property("opened").toBool(); }))
                << "the dialog's opening transition";
            test::clickResting(dialogButton);
            // The code is read once the button is gone, when the answer has been handled. Without
            // this wait the cancelled case could pass too early, since its code is "9" before and
            // after.
            ASSERT_TRUE(test::waitUntil([&] { return !dialogButton->isVisible(); })) << c.what;
        }
        EXPECT_EQ(sheet->property("code").toString(), QString::fromLatin1(c.code)) << c.what;
    }
}

// Enter in a one-line field moves on to the next field; a field of several lines keeps
// Enter as a new line and grows from minLines up to maxLines, no further.
TEST_F(CatalogueScreens, TextFieldsTakeTheirLineCountsAndPassTheFocusOn)
{
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.resize(480, 400);
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        import Kivorel.Core
        Column {
            width: 480
            spacing: 16
            KivorelTextFields { objectName: "name"; title: "نام"; subtitle: "نام را وارد نمایید"; width: parent.width }
            KivorelTextFields {
                objectName: "notes"; title: "توضیحات"; subtitle: "توضیحات"; width: parent.width
                minLines: 2; maxLines: 3
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto *column = qobject_cast<QQuickItem *>(root.get());
    // The visual parent only puts the column into the window. The unique_ptr still owns it and,
    // being declared after the view, destroys it first.
    column->setParentItem(view.contentItem());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QQuickItem *name = test::findItem(column, QStringLiteral("name"));
    QQuickItem *notes = test::findItem(column, QStringLiteral("notes"));
    // The focus is held by the input inside the field, not by the field, so focus is checked on
    // `focusNode`.
    auto *notesInput = notes->property("focusNode").value<QQuickItem *>();
    ASSERT_NE(notesInput, nullptr);
    const auto type = [&](const QString &text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };

    QQuickItem *nameInput = name->property("focusNode").value<QQuickItem *>();
    QTest::mouseClick(&view, Qt::LeftButton, {},
                      nameInput->mapToScene(QPointF(nameInput->width() / 2, nameInput->height() / 2)).toPoint());
    ASSERT_TRUE(test::waitUntil([&] { return nameInput->hasActiveFocus(); }));
    type(QStringLiteral("سارا"));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("سارا"));
    ASSERT_TRUE(test::waitUntil([&] { return notesInput->hasActiveFocus(); })) << "Enter moves to the next field";

    // Measured empty, this is the height of minLines. "a" and "b" fit into it, "c" makes it grow
    // to the three of maxLines, and "d" leaves the height alone while the text still keeps all
    // four lines.
    const qreal twoLines = notes->height();
    type(QStringLiteral("a"));
    QTest::keyClick(&view, Qt::Key_Return);
    type(QStringLiteral("b"));
    // The height follows the text through layout, so frames are drawn before it is measured.
    test::waitFrames(&view);
    EXPECT_EQ(notes->property("text").toString(), QStringLiteral("a\nb"));
    EXPECT_DOUBLE_EQ(notes->height(), twoLines) << "two lines are the least";
    QTest::keyClick(&view, Qt::Key_Return);
    type(QStringLiteral("c"));
    test::waitFrames(&view);
    const qreal threeLines = notes->height();
    EXPECT_GT(threeLines, twoLines);
    QTest::keyClick(&view, Qt::Key_Return);
    type(QStringLiteral("d"));
    test::waitFrames(&view);
    EXPECT_DOUBLE_EQ(notes->height(), threeLines) << "never past three lines";
    EXPECT_EQ(notes->property("text").toString(), QStringLiteral("a\nb\nc\nd"));
}

// Creates each component on its own, outside any window. create() returns null when a file has an
// error or an import is not found, and the component's error text then names the cause. Each
// object is destroyed before the next is made.
TEST_F(CatalogueScreens, CodeSheetsAndTextFieldsLoad)
{
    for (const char *url :
         {"qrc:/Kivorel/Core/ui/qml/VerifyCode.qml", "qrc:/Kivorel/Core/ui/qml/VerifyEmailCode.qml",
          "qrc:/Kivorel/Core/ui/qml/KivorelTextFields.qml", "qrc:/Kivorel/Core/ui/qml/GetCoverBadge.qml",
          "qrc:/Kivorel/Core/ui/qml/GetSeriesCoverBadge.qml", "qrc:/Kivorel/Core/ui/qml/GetSliderCoverBadge.qml"}) {
        QQmlComponent component(s_engine, QUrl(QString::fromLatin1(url)));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_NE(object, nullptr) << url << component.errorString().toStdString();
    }
}

} // namespace
