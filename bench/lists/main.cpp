// The best list (250 rows, posters in a warm cache) against a bare QML ListView of the
// same rows (the same image item and poster size, plain texts), in the same window
// and run: the 95th-percentile frame time while scrolling end to end at a fixed speed.
// Then loading the 250 entries through ChartsNotifier against the same ten GETs made
// with a bare QNetworkAccessManager and read with nlohmann.

#include "bench_support.h"
#include "bench_window.h"
#include "catalogue/bests/best_list_controller.h"
#include "catalogue/bests/charts_notifier.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "demo_service_process.h"
#include "shell/shell_module.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)

using namespace kivorel;

namespace {

// The alias makes the Loader readable as a property of the window, which is how main swaps the
// page and the bare list in the same window.
const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    Loader { id: loader; anchors.fill: parent }
}
)";

const char *kPage = R"(
import QtQuick
import Kivorel.Catalogue
BestListPage { action: "topmovies" }
)";

// The same rows, plain: poster, title, rating and plot.
const char *kBare = R"(
import QtQuick
import Kivorel.Core
ListView {
    objectName: "bestList"
    clip: true
    spacing: 16
    cacheBuffer: 600
    model: benchRows
    delegate: Item {
        required property var modelData
        width: ListView.view.width
        height: 252
        CachedImage { x: parent.width - 174; y: 24; width: 150; height: 220; radius: 16; source: modelData.poster }
        Column {
            x: 32; y: 48; width: parent.width - 240; spacing: 24
            Text { text: modelData.title; color: "white"; font.pixelSize: 18 }
            Text { text: modelData.rate + "/10  " + modelData.votes; color: "white"; font.pixelSize: 28 }
            Text { width: parent.width; text: modelData.plot; color: "white"; wrapMode: Text.WordWrap; maximumLineCount: 3; elide: Text.ElideRight; font.pixelSize: 14 }
        }
    }
}
)";

// Runs the event loop until done() holds, and returns false once ms milliseconds have passed. The
// condition is tested before the clock, so one that already holds returns true without handling
// any event.
template <class P>
bool waitFor(P done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// Searches depth first, starting with root itself, and returns the first match or null. It follows
// childItems, the visual tree, because items made by a Loader or a view hang there whatever their
// QObject parent is.
QQuickItem *find(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *f = find(child, name))
            return f;
    return nullptr;
}

// The 95th-percentile time between frames while the list runs end to end at 6000 px/s.
double scrollP95(QQuickWindow *window, QQuickItem *list)
{
    // A ListView's content need not start at 0, so the run begins at originY and ends where the
    // last row touches the lower edge. For 250 bare rows: 250 * 252 + 249 * 16 = 66984 px of
    // content, less a height of 768, gives 66216 px to travel.
    const double from = list->property("originY").toDouble();
    const double to = from + list->property("contentHeight").toDouble() - list->height();
    std::vector<double> gaps;
    QElapsedTimer t;
    t.start();
    // A negative value means no frame has been seen yet, so the first swap only sets the starting
    // point and adds no gap.
    double last = -1;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        const double now = double(t.nsecsElapsed()) / 1e6;
        if (last >= 0)
            gaps.push_back(now - last);
        last = now;
    });
    QPropertyAnimation anim(list, "contentY");
    anim.setStartValue(from);
    anim.setEndValue(to);
    // 6000 px/s is 6 px per millisecond, so 66216 px take 11036 ms. The duration follows the
    // distance, which keeps the speed equal for lists of different length; the default easing is
    // linear.
    anim.setDuration(int((to - from) / 6.0));
    anim.start();
    waitFor([&] { return anim.state() == QAbstractAnimation::Stopped; }, 60000);
    // The lambda refers to this function's local variables, so the connection has to end before
    // gaps is sorted and before the function returns.
    QObject::disconnect(c);
    std::sort(gaps.begin(), gaps.end());
    // With 250 gaps the index is int(237.5) = 237, which leaves the twelve longest gaps above it.
    // If no two frames were swapped there is no gap, and the result is -1.
    return gaps.empty() ? -1 : gaps[std::min(gaps.size() - 1, std::size_t(double(gaps.size()) * 0.95))];
}

// Fetches page after page until the notifier has no more or a fetch fails. The two pointers are
// written at the very end, so their targets must outlive the coroutine; done is set after rows, so
// a caller that sees done can read the final count.
QCoro::Task<void> loadThroughNotifier(QString action, bool *done, std::size_t *rows)
{
    // A new notifier for each call, so no rows or page position carry over from the run before.
    auto notifier = std::make_shared<catalogue::ChartsNotifier>(action);
    for (int page = 1; notifier->hasMore(); ++page) {
        auto fetch = notifier->fetchChart(page);
        if (!co_await std::move(fetch))
            break;
    }
    *rows = notifier->state().size();
    *done = true;
}

// The same GETs, one after another, read with nlohmann into plain maps.
std::size_t loadBare(QNetworkAccessManager &nam, const QString &base)
{
    std::size_t rows = 0;
    for (int page = 1;; ++page) {
        QNetworkReply *reply = nam.get(
            QNetworkRequest(QUrl(base + QStringLiteral("chart?action=topmovies&page=%1&per_page=30").arg(page))));
        waitFor([&] { return reply->isFinished(); });
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        const auto json = nlohmann::json::parse(body.constData(), body.constData() + body.size());
        // Each entry is copied into a map of its own, keeping just the fields whose value is a
        // string, so the cost of building rows is counted along with the parsing.
        std::vector<std::map<std::string, std::string>> items;
        for (const auto &e : json["items"]) {
            std::map<std::string, std::string> m;
            for (const auto &[k, v] : e.items())
                if (v.is_string())
                    m[k] = v.get<std::string>();
            items.push_back(std::move(m));
        }
        rows += items.size();
        // Fewer than ten items marks the end. With 250 rows at 30 a page, page 9 still holds 10
        // items and so does not stop the loop; the empty page 10 does, which makes ten GETs.
        if (items.size() < 10)
            return rows;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // The environment has to be set before the application and the image cache exist, so that
    // posters are cached in the temporary directory.
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    test::DemoServiceProcess demo;
    if (!demo.start()) {
        std::fprintf(stderr, "demo service did not start\n");
        return 1;
    }
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().setKeychainEnabled(false);
    LocalStorageCore().save(LocalStorageCore::kAppUrl, demo.baseUrl().toStdString());
    StyleConstants::loadFonts();
    shell::install();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("benchRows"), QVariantList());
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    QObject *loader = window->property("loader").value<QObject *>();
    QQmlComponent page(&engine), bare(&engine);
    // The text comes from the string. The address only serves as the base for relative imports and
    // as the name in error messages; nothing is read from it.
    page.setData(kPage, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
    bare.setData(kBare, QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
    if (page.isError() || bare.isError()) {
        std::fprintf(stderr, "%s%s\n", qPrintable(page.errorString()), qPrintable(bare.errorString()));
        return 1;
    }

    // The whole chart loaded into the page, as after scrolling it once.
    loader->setProperty("sourceComponent", QVariant::fromValue(&page));
    auto *root = loader->property("item").value<QQuickItem *>();
    auto *controller = root->property("controller").value<catalogue::BestListController *>();
    // rows() is tested for null first, because the model may not be there yet while the page is
    // starting. The first page is complete at 30 rows.
    waitFor([&] { return controller->rows() && controller->rows()->rowCount() == 30 && !controller->firstLoading(); });
    // Pages are asked for one at a time. The wait runs the event loop, which the reply needs in
    // order to arrive, and the next page is requested once loadingMore has dropped.
    while (controller->hasMore()) {
        controller->loadMore();
        waitFor([&] { return !controller->loadingMore(); });
    }
    // Taken from the page's own controller, so both lists show the same entries in the same order.
    // The keys are the names the bare delegate reads from modelData, and a missing field becomes
    // an empty text.
    QVariantList rows;
    for (int i = 0; i < controller->rows()->rowCount(); ++i) {
        const auto e = controller->itemAt(i).value<charts::Items>();
        rows.push_back(QVariantMap{{"poster", QString::fromStdString(e.poster.value_or(""))},
                                   {"title", QString::fromStdString(e.title.value_or(""))},
                                   {"rate", QString::fromStdString(e.imdbRate.value_or(""))},
                                   {"votes", QString::fromStdString(e.votes.value_or(""))},
                                   {"plot", QString::fromStdString(e.plot.value_or(""))}});
    }
    // Has to happen before the bare component is instantiated below, so that its ListView is
    // created with all the rows and has its full content height when scrolling starts.
    engine.rootContext()->setContextProperty(QStringLiteral("benchRows"), rows);
    QQuickItem *pageList = find(root, QStringLiteral("bestList"));
    // Warm the posters with one pass of each, then the median of three passes: the
    // machine is shared, so single passes are noisy.
    const auto passes = [&](QQuickItem *list) {
        // This pass's result is dropped; it only gets the posters loaded. The five passes after it
        // are the ones measured.
        scrollP95(window.get(), list);
        std::vector<double> p95;
        for (int i = 0; i < 5; ++i)
            p95.push_back(scrollP95(window.get(), list));
        return bench::median(p95);
    };
    const double pageScroll = passes(pageList);
    // Replacing the component destroys the loaded page, so root, controller and pageList must not
    // be used after this; the page's scrolling is therefore measured first.
    loader->setProperty("sourceComponent", QVariant::fromValue(&bare));
    QQuickItem *bareList = find(loader->property("item").value<QQuickItem *>(), QStringLiteral("bestList"));
    const double bareScroll = passes(bareList);

    // Loading: twenty runs of each, alternating, after one that warms both.
    QNetworkAccessManager nam;
    std::vector<double> notifierMs, bareMs;
    std::size_t notifierRows = 0, bareRows = 0;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        bool done = false;
        // spawn starts the coroutine without waiting for it. The waitFor below runs the event loop
        // until done is set, and done is declared inside the loop so that it begins as false in
        // every run.
        spawn(loadThroughNotifier(QStringLiteral("topmovies"), &done, &notifierRows));
        waitFor([&] { return done; });
        const double a = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        bareRows = loadBare(nam, demo.baseUrl());
        const double b = double(t.nsecsElapsed()) / 1e6;
        // Run 0 is left out, so 21 runs give 20 values for each side.
        if (i > 0) { // the first run warms both
            notifierMs.push_back(a);
            bareMs.push_back(b);
        }
    }

    std::printf("p95 frame scrolling %d rows: best list %.2f ms, bare ListView %.2f ms\n", int(rows.size()), pageScroll,
                bareScroll);
    std::printf("loading the chart: ChartsNotifier %.1f ms (%zu rows), bare manager %.1f ms (%zu rows)\n",
                bench::median(notifierMs), notifierRows, bench::median(bareMs), bareRows);
    // Both figures are the page's or notifier's time divided by the bare one's, so 1.0 means equal
    // cost and a larger value means the app's code is slower.
    bench::printFigure("best_list_scroll_p95_frame_vs_bare_list", pageScroll / bareScroll, 1.25);
    bench::printSpread("best_list_load_vs_bare_manager", bench::side("notifier", notifierMs, "ms"),
                       bench::side("bare manager", bareMs, "ms"));
    bench::printFigure("best_list_load_vs_bare_manager", bench::median(notifierMs) / bench::median(bareMs), 1.3);
    return 0;
}
