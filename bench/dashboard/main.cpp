// The dashboard home, pushed in a window with the user's record already cached (the side
// bar's user box keeps it, as in the shell), timed from the push to the first frame with
// the banner, the gauge, the countdown, the counts and the first ticket painted; against a
// bare QML page of as many texts, boxes and one arc given the same values, in the same
// window and run. The ticket list is fetched afresh by the page at each opening, as it
// always is. Median of 20 warm opens of each. Then the resident memory after 30 open and
// close cycles against after the first.

#include "bench_app.h"
#include "bench_support.h"
#include "bench_window.h"
#include "core/state/provider.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "data/repositories/user/user_detail_provider.h"
#include "demo_service_process.h"
#include "shell/shell_module.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

// Loads two QML pages in turn into a single Loader and measures how long each takes to show its
// first screen. Before anything is timed, main signs in against a demo service, waits for the user
// record, creates the window and compiles the bare page. After that openPage and openBare follow
// one path: clear() empties the Loader, frameAfter triggers the load through a QML function of the
// window, and complete() decides when the screen counts as shown. The memory part reuses openPage
// and clear, so its readings depend on clear really destroying the old page. The imports below
// link the statically built QML modules, without which the engine could not resolve the page's
// types.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)

using namespace kivorel;
using bench::find;
using bench::frameAfter;
using bench::waitFor;

namespace {

// The size is fixed so both pages lay out and paint the same area, and the window must be visible
// or no frames are swapped. The alias lets C++ reach the Loader as a property of the root.
// openBare can assign v on the very next statement because a Loader given a component that is
// already compiled creates its item synchronously by default, so loader.item is set by then.
const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    Loader { id: loader; anchors.fill: parent }
    function openPage(url) { loader.setSource(url, {}) }
    function openBare(component, values) { loader.sourceComponent = component; loader.item.v = values }
}
)";

// As many texts and boxes as the dashboard's first screen, and one arc; its parts carry
// the dashboard's names, so one check waits for the same things on both.
const char *kBare = R"(
import QtQuick
import Kivorel.Core
Item {
    property var v: ({})
    Column {
        anchors.fill: parent; anchors.margins: 16; spacing: 16
        Rectangle {
            width: parent.width; height: 64; radius: 16; color: "#80140C"
            Text { anchors.centerIn: parent; text: "جهت دسترسی به برخی از قسمت ها نیاز به تایید ایمیل می باشد"; color: "white"; textFormat: Text.PlainText }
            Rectangle { x: 12; y: 10; width: 120; height: 44; radius: 16; color: "#E98308"
                Text { anchors.centerIn: parent; text: "تایید ایمیل"; color: "white"; textFormat: Text.PlainText } }
        }
        Row {
            width: parent.width; height: 317; spacing: 16
            Rectangle {
                width: (parent.width - 16) / 2; height: parent.height; radius: 32; color: "#0C0F14"
                Canvas {
                    x: 40; y: 80; width: 150; height: 150
                    onPaint: { const c = getContext("2d"); c.reset(); c.lineWidth = 25; c.strokeStyle = "red"; c.beginPath(); c.arc(75, 75, 62, 2.6, 2.6 + 6.28 * (v.percentage || 0) / 100); c.stroke() }
                    Text { objectName: "gaugeLabel"; anchors.centerIn: parent; text: v.label || ""; color: "white"; textFormat: Text.PlainText }
                }
                Column {
                    x: 240; y: 60; spacing: 8
                    Text { text: v.status || ""; color: "white"; textFormat: Text.PlainText }
                    Rectangle { width: 200; height: 28; radius: 8; color: "#161D25"
                        Text { anchors.centerIn: parent; text: v.expiry || ""; color: "white"; textFormat: Text.PlainText } }
                    Text { text: "زمان باقی مانده اکانت شما:"; color: "white"; textFormat: Text.PlainText }
                    Row { spacing: 10
                        Repeater { model: 3; delegate: Column {
                            required property int index
                            Text { objectName: "countdownNumber" + index; text: "0" + index; color: "white"; textFormat: Text.PlainText }
                            Text { text: "روز"; color: "white"; textFormat: Text.PlainText } } }
                        Text { text: ":"; color: "white" } Text { text: ":"; color: "white" } }
                }
            }
            Rectangle {
                width: (parent.width - 16) / 2; height: parent.height; radius: 32; color: "#0C0F14"; clip: true
                Rectangle { width: parent.width; height: 64; radius: 24; color: "#161D25"
                    Rectangle { y: 40; width: parent.width; height: 24; color: parent.color }
                    Text { x: 24; y: 20; text: "تیکت های اخیر"; color: "white"; textFormat: Text.PlainText }
                    Rectangle { x: 300; y: 12; width: 140; height: 40; radius: 12; color: "#E98308"
                        Text { anchors.centerIn: parent; text: "ثبت تیکت جدید"; color: "white"; textFormat: Text.PlainText } } }
                Column {
                    x: 16; y: 80; width: parent.width - 32; spacing: 16
                    Repeater { model: v.tickets || []; delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "ticketCard" + index
                        width: parent.width; height: 84; radius: 16; color: "#010102"
                        Text { x: 16; y: 14; text: modelData; color: "white"; textFormat: Text.PlainText }
                        Rectangle { x: 300; y: 10; width: 90; height: 24; radius: 8; color: "transparent"; border.width: 2; border.color: "#25AC2C"
                            Text { anchors.centerIn: parent; text: "پاسخ داده شده"; color: "#25AC2C"; textFormat: Text.PlainText } }
                        Text { x: 16; y: 50; text: "فنی"; color: "white"; textFormat: Text.PlainText }
                        Text { x: 60; y: 50; text: "▣"; color: "white"; textFormat: Text.PlainText }
                        Text { x: 120; y: 50; text: "آخرین بروزرسانی: 1405/09/01"; color: "white"; textFormat: Text.PlainText } } }
                }
            }
        }
        Row {
            width: parent.width; spacing: 16
            Repeater { model: 3; delegate: Rectangle {
                width: (parent.width - 48) / 4; height: 236; radius: 32; color: "#0C0F14"
                Repeater { model: 5; delegate: Rectangle { required property int index
                    x: 20 - (index + 1) * 6; y: 28 - (index + 1) * 6; width: 72 + (index + 1) * 12; height: width; radius: 21 + (index + 1) * 6
                    color: "transparent"; border.width: 6; border.color: Qt.rgba(0.65, 0.4, 0.9, 0.09 * (1 - index / 5)) } }
                Rectangle { x: 20; y: 28; width: 72; height: 72; radius: 21; color: "#A666E6" }
                Text { x: 110; y: 30; text: (v.counts || [])[index] || ""; color: "white"; textFormat: Text.PlainText }
                Text { x: 110; y: 70; text: "درخواست فیلم"; color: "white"; textFormat: Text.PlainText }
                Rectangle { x: 20; y: 162; width: 50; height: 50; radius: 16; color: "#010102"; visible: index < 2 }
                Rectangle { x: index < 2 ? 82 : 20; y: 162; width: parent.width - (index < 2 ? 102 : 40); height: 50; radius: 16; color: "#010102"
                    Text { anchors.centerIn: parent; text: "مشاهده همه"; color: "white"; textFormat: Text.PlainText } } } }
            Rectangle {
                width: (parent.width - 48) / 4; height: 236; radius: 32; color: "#0C0F14"
                Column { x: 20; y: 20; width: parent.width - 40; spacing: 10
                    Repeater { model: ["اینستاگرام", "تلگرام"]; delegate: Row { required property string modelData; spacing: 12
                        Rectangle { width: 42; height: 42; radius: 10; color: "#E1306C"
                            Rectangle { y: 2; width: 42; height: 42; radius: 10; color: "#59E1306C" } }
                        Column { Text { text: modelData; color: "white"; textFormat: Text.PlainText }
                                 Text { text: "کانال کیورل را دنبال کنید"; color: "#8F98A3"; textFormat: Text.PlainText } } } }
                    Rectangle { width: parent.width; height: 1; color: "#1E252E" }
                    Rectangle { width: parent.width; height: 1; color: "#1E252E" }
                    Rectangle { width: parent.width; height: 48; radius: 16; color: "#2DE7232B"
                        Row { anchors.centerIn: parent; spacing: 8
                            Text { text: "⇥"; color: "#F2E7232B"; textFormat: Text.PlainText }
                            Text { text: "خروج از حساب"; color: "#F2E7232B"; textFormat: Text.PlainText } } } }
            }
        }
    }
}
)";

// A Text must be visible and also hold some text, because a label can exist before its data has
// arrived; other items, such as the bare page's ticket rectangle, pass on visibility alone.
// isVisible() also takes the parents into account, so an item inside a hidden parent does not
// count. A name that is not found gives false, which simply means "not yet" to the caller.
bool shown(QQuickItem *page, const char *name)
{
    QQuickItem *it = find(page, QLatin1String(name));
    return it && it->isVisible() && (!it->inherits("QQuickText") || !it->property("text").toString().isEmpty());
}

// The same test for both pages: the gauge's label, the countdown and the first ticket.
bool complete(QQuickItem *page)
{
    // The null test matters because the Loader has no item just after clear(). In the bare page
    // each name stands for data that came through v: gaugeLabel is empty until v.label is set, and
    // ticketCard0 does not exist until v.tickets has an entry. Renaming an object in one page
    // without the other would keep this false until the wait gives up.
    return page && shown(page, "gaugeLabel") && shown(page, "countdownNumber0") && shown(page, "ticketCard0");
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first, so it is destroyed last, after the application and the demo service that
    // were set up with it. prepareEnvironment comes before QGuiApplication because Qt reads its
    // platform settings from the environment while the application object is being constructed.
    QTemporaryDir dir;
    bench::prepareEnvironment(dir);
    QGuiApplication app(argc, argv);
    test::DemoServiceProcess demo;
    if (!bench::startSignedInAgainstDemo(dir, demo))
        return 1;

    // The user box's watch: the record stays cached while the dashboard refreshes it.
    auto &c = state::ProviderContainer::instance();
    // The handle stays in scope until main returns, so the record has a watcher during every open
    // and close below. Dropping it earlier would change what the dashboard finds in the cache.
    auto userBox = c.watch(kivorelUserDetailDataProvider(QStringLiteral("42")));
    // The record has to be there before going on: its value is read further down to fill the bare
    // page, and a warm open assumes it is already cached.
    if (!waitFor([&] { return userBox.state().hasValue(); })) {
        std::fprintf(stderr, "the user record did not load\n");
        return 1;
    }

    // Must outlive the window and the component, which both use it; being declared before them, it
    // is destroyed after them.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    // The Loader is handled as a plain QObject through its properties, as its C++ class is not
    // public Qt API.
    QObject *loader = window->property("loader").value<QObject *>();
    QQmlComponent bare(&engine);
    // The text comes from kBare, and the URL serves as its name in error messages and as the base
    // for relative paths. Compiling here keeps parsing out of the timed opens, and a mistake in
    // the QML text ends the run with its message instead of a page that never completes.
    bare.setData(kBare, QUrl(QStringLiteral("qrc:/bench/BareDashboard.qml")));
    if (bare.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(bare.errorString()));
        return 1;
    }
    // Brings the Loader back to empty before an open or a memory reading. Both properties are
    // reset because the dashboard is loaded by URL and the bare page by component. The predicates
    // that always return false turn waitFor into a plain pause during which events still run.
    const auto clear = [&] {
        loader->setProperty("sourceComponent", QVariant());
        loader->setProperty("source", QUrl());
        waitFor([] { return false; }, 50);
        // Delivers the pending deleteLater requests of every object in this thread, since Qt does
        // not promise to handle them in a bare processEvents call. Without this the old page could
        // linger into the next timing and inflate the memory readings. The pause after it lets
        // work set off by the destruction finish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitFor([] { return false; }, 150);
    };
    // Read afresh at each call, because the item changes with every open and is null after
    // clear().
    const auto loaded = [&] { return loader->property("item").value<QQuickItem *>(); };

    const QUrl page(QStringLiteral("qrc:/Kivorel/Account/dashboard/qml/DashboardPage.qml"));
    // clear() runs before frameAfter is entered, so its pauses are not part of the measured time.
    // The URL is passed as a QVariant because untyped parameters of a QML function are seen as
    // QVariant by invokeMethod, and another argument type would not match.
    const auto openPage = [&] {
        clear();
        return frameAfter(
            window.get(), [&] { QMetaObject::invokeMethod(window.get(), "openPage", Q_ARG(QVariant, page)); },
            [&] { return complete(loaded()); });
    };
    // A copy taken once, so the bare page gets the same values at every open even if the dashboard
    // refreshes the record meanwhile.
    const KivorelUserDetailModel record = userBox.state().value();
    // The keys are the names kBare reads from v, so a key changed here must change there too. A
    // missing percentage counts as 0. With 40, the label is "40 %" and the arc runs 6.28 * 40 /
    // 100 = 2.512 radians from its start at 2.6. The three ticket titles make three cards,
    // ticketCard0 to ticketCard2.
    const QVariantMap values{{"percentage", qlonglong(record.subscriptionPercentage.value_or(0))},
                             {"label",
                              QString::number(record.subscriptionPercentage.value_or(0)) + QStringLiteral(" %")},
                             {"status", QStringLiteral("اشتراک شما فعال است!")},
                             {"expiry", QStringLiteral("تاریخ انقضا: 25 دی 1405")},
                             {"tickets",
                              QStringList{QStringLiteral("پخش نشدن زیرنویس فارسی"),
                                          QStringLiteral("مشکل در پرداخت اشتراک"), QStringLiteral("کیفیت پایین پخش")}},
                             {"counts",
                              QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("45"), QString()}}};
    // Passes a pointer to the component, not a copy, so bare has to stay alive while the Loader
    // uses it. Building the values is outside the timing; creating the items and assigning v are
    // inside it.
    const auto openBare = [&] {
        clear();
        return frameAfter(
            window.get(),
            [&] {
                QMetaObject::invokeMethod(window.get(), "openBare", Q_ARG(QVariant, QVariant::fromValue(&bare)),
                                          Q_ARG(QVariant, values));
            },
            [&] { return complete(loaded()); });
    };

    // The first open of each is reported on its own and kept out of the medians, as it also pays
    // for loading that later opens find cached.
    const double coldPage = openPage();
    const double coldBare = openBare();
    std::vector<double> pageMs, bareMs;
    // The two pages take turns so that a slow spell of the machine falls on both rather than on
    // one of them.
    for (int i = 0; i < 20; ++i) {
        pageMs.push_back(openPage());
        bareMs.push_back(openBare());
    }
    // A negative time marks a screen that was not completed, and a ratio made from it would mean
    // nothing, so the run ends without printing figures.
    if (coldPage < 0 || bench::median(pageMs) < 0) {
        std::fprintf(stderr, "the dashboard never showed its first screen\n");
        return 1;
    }

    // Memory: 30 opens and closes of the dashboard after a first one.
    clear();
    // One open and close comes before the baseline, so that caches and types loaded once are
    // already in it and the later growth is what repeated cycles add.
    openPage();
    clear();
    // Read after clear(), as the second reading is, so both are taken with the Loader empty and
    // differ by what was left behind.
    const long afterFirst = bench::residentKiB();
    for (int i = 0; i < 30; ++i) {
        openPage();
        clear();
    }
    const long afterThirty = bench::residentKiB();

    std::printf("cold: dashboard %.1f ms, bare page %.1f ms\n", coldPage, coldBare);
    std::printf("warm median of 20: dashboard %.1f ms, bare page %.1f ms to banner, gauge, countdown and first "
                "ticket painted\n",
                bench::median(pageMs), bench::median(bareMs));
    std::printf("resident memory: %ld KiB after the first open and close, %ld KiB after 30 more\n", afterFirst,
                afterThirty);
    // Takes the full lists of samples, so the scatter behind the two medians can be seen beside
    // the ratio.
    bench::printSpread("dashboard_first_frame_vs_bare", bench::side("dashboard", pageMs, "ms"),
                       bench::side("bare page", bareMs, "ms"));
    // The dashboard's median over the bare page's: 30 ms against 24 ms would give 1.25.
    bench::printFigure("dashboard_first_frame_vs_bare", bench::median(pageMs) / bench::median(bareMs), 1.5);
    // Dividing as doubles keeps the fraction: 210000 KiB after 200000 KiB gives 1.05, where
    // integer division would give 1.
    bench::printFigure("dashboard_memory_after_30_cycles", double(afterThirty) / double(afterFirst), 1.1);
    return 0;
}
