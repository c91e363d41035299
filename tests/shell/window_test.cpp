// The real root window under Xvfb: size rules, restart, and a look at the shared views.
#include "core/app/velmorin_app.h"
#include "core/log/app_logger.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "data/cards/poster_item.h"
#include "shell/app/startup.h"
#include "test_support.h"

#include <QtTest/QTest>

#include <QDir>
#include <QJSValue>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Animations below root whose file has been read (status Ready).
int readyAnimations(QQuickItem *root)
{
    int ready = 0;
    const QMetaObject *meta = root->metaObject();
    const int status = meta->indexOfProperty("status");
    if (QByteArray(meta->className()).contains("Lottie") && status >= 0) {
        const QMetaProperty property = meta->property(status);
        if (QByteArray(property.enumerator().valueToKey(property.read(root).toInt())) == "Ready")
            ++ready;
    }
    for (QQuickItem *child : root->childItems())
        ready += readyAnimations(child);
    return ready;
}

class RootWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_docs = new QTemporaryDir;
        AppLogger::instance().init(s_docs->path());
        s_engine = new QQmlApplicationEngine;
        s_window = startup::createWindow(*s_engine);
        ASSERT_NE(s_window, nullptr);
        startup::setUpWindow(s_window);
        startup::configLoading();
        VelmorinApp::instance().build();
        ASSERT_TRUE(test::waitUntil([] { return s_window->isExposed(); }));
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        delete s_docs;
    }
    static QQuickItem *navigator() { return test::findItem(s_window->contentItem(), "navigator"); }
    static int countInLog(const QString &text)
    {
        AppLogger::instance().flush();
        return test::readFile(AppLogger::instance().path()).count(text);
    }

    static inline QTemporaryDir *s_docs = nullptr;
    static inline QQmlApplicationEngine *s_engine = nullptr;
    static inline QQuickWindow *s_window = nullptr;
};

} // namespace

TEST_F(RootWindow, OpensAtItsSizeAndRefusesToShrinkBelowTheMinimum)
{
    EXPECT_EQ(s_window->size(), QSize(1366, 768));
    EXPECT_EQ(s_window->minimumSize(), QSize(1266, 712));
    EXPECT_TRUE(s_window->flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(s_window->color(), QColor::fromRgba(0xFF010102));
    // The shrink reaches the window through the X server, late on a loaded machine:
    // wait for it to land and be undone.
    bool shrunk = false;
    auto watch = QObject::connect(s_window, &QWindow::widthChanged, s_window, [&](int w) { shrunk |= w < 1266; });
    s_window->resize(1000, 600);
    test::waitUntil([&] { return shrunk && s_window->width() >= 1266 && s_window->height() >= 712; }, 3s);
    QObject::disconnect(watch);
    // Drawn at that size, and no later event shrinks it again.
    test::waitFrames(s_window);
    test::turnEventLoop();
    EXPECT_GE(s_window->width(), 1266);
    EXPECT_GE(s_window->height(), 712);
    s_window->resize(1366, 768);
    EXPECT_TRUE(test::waitUntil([] { return s_window->size() == QSize(1366, 768); }, 5s));
}

TEST_F(RootWindow, RestartRebuildsTheTreeButNotTheLog)
{
    QPointer<QQuickItem> before = navigator();
    ASSERT_TRUE(before);
    const int builds = countInLog("[VelmorinApp] build() called");
    bool restartedHookRan = false;
    VelmorinApp::instance().onRestarted([&] { restartedHookRan = true; });

    VelmorinApp::restart();
    ASSERT_TRUE(test::waitUntil([&] { return navigator() && navigator() != before.data(); }));
    EXPECT_TRUE(restartedHookRan);
    EXPECT_EQ(countInLog("[VelmorinApp] build() called"), builds + 1);
    EXPECT_EQ(countInLog("--- Log started"), 1);
}

TEST_F(RootWindow, ShowsThePersianThemeAndAMessageBar)
{
    QQmlComponent showcase(s_engine);
    showcase.setData(R"qml(
        import QtQuick
        import Kivorel.Core
        Rectangle {
            color: Theme.background
            Column {
                anchors.centerIn: parent
                spacing: 24
                StyledText { textStyle: "textTitle"; text: "کیوورل؛ فیلم و سریال" ; anchors.horizontalCenter: parent.horizontalCenter }
                StyledText { textStyle: "textYekanNormalLight"; text: Formatting.formatDate("2024-03-20") + " — " + AppLocalizations.count_down(45); anchors.horizontalCenter: parent.horizontalCenter }
                Row {
                    spacing: 16
                    anchors.horizontalCenter: parent.horizontalCenter
                    RateWidget { rate: "7.8"; release: "2023" }
                    StatusRateWidget { rate: "در حال پخش"; release: "1402" }
                    HoverEffect { EvaIcon { name: "film-outline"; size: 32 } }
                }
                Row {
                    spacing: 40
                    anchors.horizontalCenter: parent.horizontalCenter
                    LoadingPlaceholder {}
                    EmptyPlaceholder {}
                    DashedLine {}
                }
                ActionIconButton { label: "ورود به پنل کاربری"; anchors.horizontalCenter: parent.horizontalCenter }
            }
        })qml",
                     QUrl("qrc:/test/Showcase.qml"));
    ASSERT_TRUE(showcase.isReady()) << showcase.errorString().toStdString();
    QObject *page = showcase.create();
    ASSERT_NE(page, nullptr);
    QJSValue nav = s_engine->newQObject(navigator());
    const QJSValue pushed = nav.property("push").callWithInstance(nav, {s_engine->newQObject(page)});
    ASSERT_FALSE(pushed.isError()) << pushed.toString().toStdString();

    // The bar takes its place from the window's width when it shows: the window is back at
    // its size after the shrink above, and the message area knows it.
    ASSERT_TRUE(
        test::waitUntil([] { return s_window->width() == 1366 && SnackMixin::instance().windowWidth() == 1366; }));
    SnackMixin::instance().showSuccess(QStringLiteral("پرداخت موفقیت آمیز. در حال فعال سازی اپلیکیشن ..."));
    // The bar has slid in and the page's entrance has ended.
    ASSERT_TRUE(test::waitUntil([] { return !navigator()->property("busy").toBool(); }));
    ASSERT_TRUE(
        test::waitStill([] { return test::findItem(s_window->contentItem(), QStringLiteral("snackBar")); }, 150ms))
        << "the message bar slides in";
    test::waitFrames(s_window);
    const QImage shot = s_window->grabWindow();
    QDir().mkpath(KIVOREL_BINARY_DIR "/screenshots");
    shot.save(KIVOREL_BINARY_DIR "/screenshots/foundation.png");

    // The success bar: green, a third of the window wide, centred, at the bottom.
    const QColor green = shot.pixelColor(1366 / 2, 768 - 6);
    EXPECT_EQ(green.rgb(), QColor::fromRgba(SnackMixin::kSuccessColor).rgb());
    EXPECT_EQ(shot.pixelColor(1366 / 3 - 4, 768 - 6).rgb(), QColor::fromRgba(0xFF010102).rgb());
    SnackMixin::instance().dismissCurrent();
}

// A page keeps its placeholders hidden under its content: they must not keep the window
// redrawing. Shown to someone using the window, their animations play, every time they show (an animation stopped
// and started again used to stall for good, as could one started just as it loaded).
// A window of their own, so nothing else draws.
TEST_F(RootWindow, HiddenPlaceholdersLetTheWindowRest)
{
    QQmlComponent page(s_engine);
    page.setData(R"qml(
        import QtQuick
        import QtQuick.Window
        import Kivorel.Core
        Window {
            id: win
            width: 500; height: 500; visible: true; color: "#010102"
            property bool shown: false
            LoadingPlaceholder { anchors.centerIn: parent; visible: win.shown }
            EmptyPlaceholder { visible: win.shown }
        })qml",
                 QUrl("qrc:/test/PlaceholderWindow.qml"));
    ASSERT_TRUE(page.isReady()) << page.errorString().toStdString();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(page.create()));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return window->isExposed(); }));
    // The clock of the check: a window of its own whose animation draws all along, so a
    // loaded machine that draws fewer frames a second gives the placeholders as long.
    QQmlComponent clockPage(s_engine);
    clockPage.setData(R"qml(
        import QtQuick
        import QtQuick.Window
        Window {
            width: 40; height: 40; x: 600; visible: true
            Rectangle {
                width: 20; height: 20
                NumberAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
            }
        })qml",
                      QUrl("qrc:/test/ClockWindow.qml"));
    std::unique_ptr<QQuickWindow> clock(qobject_cast<QQuickWindow *>(clockPage.create()));
    ASSERT_NE(clock, nullptr) << clockPage.errorString().toStdString();
    int ticks = 0;
    QObject::connect(clock.get(), &QQuickWindow::frameSwapped, clock.get(), [&] { ++ticks; });
    // The first frames of the window and of each change of the placeholders are drawn.
    test::waitIdle(window.get(), 250ms, 5s);

    int frames = 0;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&] { ++frames; });
    for (const char *time : {"first", "second"}) {
        SCOPED_TRACE(time);
        frames = 0;
        ticks = 0;
        ASSERT_TRUE(test::waitUntil([&] { return ticks >= 30; }, 20s)) << "the clock window draws";
        EXPECT_LE(frames, 2) << "hidden placeholders redraw the window";
        // Their loops run while a person uses the window: the pointer moves over it.
        QTest::mouseMove(window.get(), QPoint(100 + ticks % 50, 100));
        window->setProperty("shown", true);
        // The placeholders make their animations a moment after showing, and each reads its
        // file before it plays: count once both play, however long that took.
        ASSERT_TRUE(test::waitUntil([&] { return readyAnimations(window->contentItem()) == 2; }))
            << "the shown placeholders' animations never became ready";
        // Counted until five, not over a fixed time: a loaded machine draws fewer a second.
        frames = 0;
        EXPECT_TRUE(test::waitUntil([&] { return frames >= 5; }, 10s)) << "shown, the animations play: " << frames;
        window->setProperty("shown", false);
        test::waitIdle(window.get(), 250ms, 5s);
    }
}

TEST_F(RootWindow, MouseDragScrollsAListAndTheBusyOverlayLetsInputThrough)
{
    QQmlComponent page(s_engine);
    page.setData(R"qml(
        import QtQuick
        Rectangle {
            color: "#010102"
            property int clicks: 0
            ListView {
                objectName: "list"
                anchors.fill: parent
                model: 200
                delegate: Rectangle { width: ListView.view.width; height: 40; color: index % 2 ? "#161D25" : "#0C0F14" }
            }
            MouseArea { objectName: "clicker"; x: 0; y: 0; width: 60; height: 60; onClicked: parent.clicks++ }
        })qml",
                 QUrl("qrc:/test/ListPage.qml"));
    ASSERT_TRUE(page.isReady()) << page.errorString().toStdString();
    QObject *root = page.create();
    QJSValue nav = s_engine->newQObject(navigator());
    nav.property("push").callWithInstance(nav, {s_engine->newQObject(root)});
    ASSERT_TRUE(test::waitUntil([] { return !navigator()->property("busy").toBool(); }))
        << "the push transition never ended";

    auto *list = test::findItem(s_window->contentItem(), "list");
    ASSERT_NE(list, nullptr);
    const QPoint from(683, 600), to(683, 200);
    QTest::mousePress(s_window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(s_window, from + (to - from) * i / 10, 16);
    }
    QTest::mouseRelease(s_window, Qt::LeftButton, {}, to);
    EXPECT_TRUE(test::waitUntil([&] { return list->property("contentY").toDouble() > 100; }, 2s))
        << list->property("contentY").toDouble();

    BusyOverlay::instance().show();
    test::waitFrames(s_window);
    QTest::mouseClick(s_window, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(root->property("clicks").toInt(), 1);
    BusyOverlay::instance().dismiss();
    nav.property("pop").callWithInstance(nav);
}

// The poster card as a person uses it in a sideways list: a click on a card opens its
// title, a drag that moves the list opens none, and a card's add or delete button (made
// only for a card that shows one) runs its action above the poster without opening it.
TEST_F(RootWindow, PosterCardsOpenOnAClickNotADragAndTheirButtonsAct)
{
    auto &nav = CardNavigator::instance();
    nav.signedIn = [] { return false; };
    QSignalSpy opened(&nav, &CardNavigator::openDetails);
    QQmlComponent page(s_engine);
    page.setData(R"qml(
        import QtQuick
        import Kivorel.Data
        Rectangle {
            color: "#010102"
            // Cards read left to right here, whatever the shell mirrors.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            property int adds: 0
            property int deletes: 0
            ListView {
                objectName: "cards"
                y: 100
                width: parent.width; height: 440
                orientation: ListView.Horizontal
                spacing: 8
                model: 12
                delegate: MiniItemsWidget {
                    objectName: "card-" + index
                    width: 200
                    item: ({ postID: 1234500 + index, title: "دریا " + index, rate: "6.4", release: "2025" })
                }
            }
            MiniItemsWidget {
                id: buttons
                objectName: "buttonsCard"
                x: 100; y: 550; width: 200
                item: ({ postID: 7, title: "کوه" })
            }
            // Plain function members of the card, as the pages hand them.
            Component.onCompleted: {
                buttons.onAdd = () => adds++
                buttons.onDelete = () => deletes++
            }
        })qml",
                 QUrl("qrc:/test/CardsPage.qml"));
    ASSERT_TRUE(page.isReady()) << page.errorString().toStdString();
    QObject *root = page.create();
    QJSValue stack = s_engine->newQObject(navigator());
    stack.property("push").callWithInstance(stack, {s_engine->newQObject(root)});
    ASSERT_TRUE(test::waitUntil([] { return !navigator()->property("busy").toBool(); }))
        << "the push transition never ended";
    auto *list = test::findItem(s_window->contentItem(), "cards");
    ASSERT_NE(list, nullptr);
    const auto centre = [](QQuickItem *it, qreal dy = 0) {
        return it->mapToScene(QPointF(it->width() / 2, it->height() / 2 + dy)).toPoint();
    };

    // A click on the second card's title opens that title.
    QQuickItem *second = test::findItem(s_window->contentItem(), "card-1");
    ASSERT_NE(second, nullptr);
    test::clickResting(test::findItem(second, "posterTitle"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toString(), "1234501");

    // A drag across the cards moves the list and opens nothing.
    const QPoint from = centre(second, -60), to = from - QPoint(300, 0);
    QTest::mousePress(s_window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(s_window, from + (to - from) * i / 10, 16);
    QTest::mouseRelease(s_window, Qt::LeftButton, {}, to);
    EXPECT_TRUE(test::waitUntil([&] { return list->property("contentX").toDouble() > 100; }, 2s));
    // The list has come to rest: a click the drag made would have been handled by then.
    ASSERT_TRUE(test::waitUntil([&] { return !list->property("moving").toBool(); }, 10s));
    test::waitFrames(s_window);
    EXPECT_EQ(opened.size(), 1) << "a drag is not a click";

    // Buttons: none until asked for; each pushes the poster down and runs its own action.
    QQuickItem *card = test::findItem(s_window->contentItem(), "buttonsCard");
    ASSERT_NE(card, nullptr);
    QQuickItem *title = test::findItem(card, "posterTitle");
    const qreal restY = title->y();
    EXPECT_EQ(test::findItem(card, "cardButton-add"), nullptr);
    struct Step {
        const char *flag;
        const char *button;
        const char *counter;
    };
    for (const Step &s :
         {Step{"showAdd", "cardButton-add", "adds"}, Step{"showDelete", "cardButton-delete", "deletes"}}) {
        card->setProperty(s.flag, true);
        test::waitFrames(s_window);
        test::waitStill([title] { return title; });
        QQuickItem *button = test::findItem(card, s.button);
        ASSERT_TRUE(button && button->isVisible()) << s.button;
        EXPECT_GT(title->y(), restY) << s.button;
        test::clickResting(button);
        EXPECT_EQ(root->property(s.counter).toInt(), 1) << s.button;
        EXPECT_EQ(opened.size(), 1) << s.button << " opened the title";
        card->setProperty(s.flag, false);
        test::waitFrames(s_window);
        test::waitStill([title] { return title; });
        EXPECT_EQ(title->y(), restY) << s.button << " left its room";
    }
    nav.signedIn = {};
    stack.property("pop").callWithInstance(stack);
}
