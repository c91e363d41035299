// The home page (six rows and the watch history, posters in a warm cache) against a
// bare ListView of horizontal ListViews showing the same posters through the same
// image item at the same sizes, in the same window and run:
//   - from setting the page to the first frame with every poster in view painted;
//   - the 95th-percentile frame time while scrolling the page, then one row, end to end
//     (median of three passes each, turn about).
// The page's entrance animation runs on its own fixed clock and is not waited for.

#include "bench_app.h"
#include "bench_support.h"
#include "catalogue/home/home_controller.h"
#include "core/images/cached_image.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "data/repositories/splash/app_init_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "demo_service_process.h"
#include "shell/shell_module.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)

using namespace kivorel;

namespace {

const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    // Mirrored as the shell mirrors its pages.
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Loader { id: loader; anchors.fill: parent }
    }
}
)";

// The same posters in plain nested lists: one row per home row, each picture where the
// page shows it (row height, picture size, top, pitch and margins), the history's small posters.
const char *kBare = R"(
import QtQuick
import Kivorel.Core
ListView {
    objectName: "pageList"
    cacheBuffer: 800
    bottomMargin: 32
    model: benchRows
    delegate: ListView {
        id: row
        required property var modelData
        required property int index
        objectName: "row-" + index
        width: ListView.view.width
        height: modelData.height
        orientation: ListView.Horizontal
        layoutDirection: Qt.RightToLeft
        leftMargin: modelData.margin; rightMargin: modelData.margin; spacing: modelData.spacing
        model: modelData.images
        delegate: CachedImage {
            required property var modelData
            y: row.modelData.top
            width: row.modelData.width; height: row.modelData.imageHeight
            radius: row.modelData.radius
            source: modelData
        }
    }
}
)";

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

// Every poster that stands in the window is ready; at least one is.
bool postersReady(QQuickItem *root, const QRectF &window, int &seen)
{
    if (auto *img = qobject_cast<CachedImage *>(root); img && img->isVisible() && !img->source().isEmpty()) {
        if (img->mapRectToScene(img->boundingRect()).intersects(window)) {
            ++seen;
            if (img->status() != CachedImage::Ready)
                return false;
        }
    }
    for (QQuickItem *child : root->childItems())
        if (!postersReady(child, window, seen))
            return false;
    return true;
}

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

struct Bench {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QObject *loader = nullptr;
    QVariantList rows;

    // Milliseconds from setting the page to the frame that shows every poster in view.
    double open(const std::function<void()> &set)
    {
        loader->setProperty("source", QUrl());
        loader->setProperty("sourceComponent", QVariant());
        waitFor([] { return false; }, 200);
        QElapsedTimer t;
        t.start();
        set();
        const QRectF area(0, 0, window->width(), window->height());
        bool ready = false;
        double at = -1;
        auto c = QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] {
            if (ready && at < 0)
                at = double(t.nsecsElapsed()) / 1e6;
        });
        waitFor([&] {
            auto *item = loader->property("item").value<QQuickItem *>();
            int seen = 0;
            if (!ready && item && postersReady(item, area, seen) && seen > 0) {
                ready = true;
                window->update();
            }
            return at >= 0;
        });
        QObject::disconnect(c);
        return at;
    }

    // The 95th-percentile time between frames while `property` of the item runs end to end.
    double scroll(QQuickItem *item, const char *property, double from, double to)
    {
        if (!item)
            return -1;
        std::vector<double> gaps;
        QElapsedTimer t;
        t.start();
        double last = -1;
        auto c = QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] {
            const double now = double(t.nsecsElapsed()) / 1e6;
            if (last >= 0)
                gaps.push_back(now - last);
            last = now;
        });
        QPropertyAnimation anim(item, property);
        anim.setStartValue(from);
        anim.setEndValue(to);
        anim.setDuration(3000);
        anim.start();
        waitFor([&] { return anim.state() == QAbstractAnimation::Stopped; }, 10000);
        QObject::disconnect(c);
        std::sort(gaps.begin(), gaps.end());
        return gaps.empty() ? -1 : gaps[std::min(gaps.size() - 1, std::size_t(double(gaps.size()) * 0.95))];
    }

    double scrollPage(const QString &list, const QString &row)
    {
        auto *item = loader->property("item").value<QQuickItem *>();
        auto *page = find(item, list);
        const double down = scroll(page, "contentY", page->property("originY").toDouble(),
                                   page->property("originY").toDouble() + page->property("contentHeight").toDouble()
                                       - page->height());
        scroll(page, "contentY", page->property("contentY").toDouble(), page->property("originY").toDouble());
        auto *r = find(item, row);
        const double startX = r->property("contentX").toDouble();
        const double endX = r->property("originX").toDouble() - r->property("leftMargin").toDouble();
        const double across = scroll(r, "contentX", startX, endX);
        return std::max(down, across);
    }
};

QCoro::Task<void> loadHistory(bool *done)
{
    const auto notifier = state::ProviderContainer::instance().read(seenProvider);
    auto load = notifier->fetchData(1);
    co_await std::move(load);
    *done = true;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    bench::prepareEnvironment(dir);
    QGuiApplication app(argc, argv);
    test::DemoServiceProcess demo;
    if (!bench::startSignedInAgainstDemo(dir, demo))
        return 1;

    // The payload and the history are in their providers, as after the splash screen.
    auto &c = state::ProviderContainer::instance();
    auto splash = c.watch(kivorelSplashDataProvider);
    waitFor([&] { return splash.state().hasValue(); });
    bool loaded = false;
    spawn(loadHistory(&loaded));
    waitFor([&] { return loaded; });
    seenMoviesLoaded = true;

    Bench b;
    b.engine.addImportPath(QStringLiteral("qrc:/"));
    {
        // The bare view's rows: the home page's own cards at the page's sizes.
        catalogue::HomeController home;
        for (const auto &s : home.sections()) {
            const QVariantMap section = s.toMap();
            QVariantList images;
            if (section.value("kind") == QLatin1String("history")) {
                for (const auto &r : c.read(seenProvider)->state().results)
                    images.push_back(QString::fromStdString(r.image.value_or("")));
                // A 370 wide card with its 90 x 134 poster 16 in from its reading edge.
                b.rows.push_back(QVariantMap{{"height", 284},
                                             {"top", 124},
                                             {"width", 90},
                                             {"imageHeight", 134},
                                             {"spacing", 280},
                                             {"margin", 32},
                                             {"radius", 16},
                                             {"images", images}});
                continue;
            }
            for (const auto &card : section.value("cards").toList()) {
                const QVariantMap m = card.toMap();
                images.push_back(m.value(section.value("landscape").toBool() ? "picture" : "image"));
            }
            if (images.isEmpty())
                continue;
            const bool landscape = section.value("landscape").toBool();
            // The gap, header and gap above the cards: 84.
            b.rows.push_back(QVariantMap{{"height", landscape ? 349 : 424},
                                         {"top", 84},
                                         {"width", landscape ? 350 : 200},
                                         {"imageHeight", landscape ? 210 : 260},
                                         {"spacing", 8},
                                         {"margin", 16},
                                         {"radius", 0},
                                         {"images", images}});
        }
    }
    b.engine.rootContext()->setContextProperty(QStringLiteral("benchRows"), b.rows);
    b.window = bench::createWindow(b.engine, kWindow);
    if (!b.window)
        return 1;
    b.loader = b.window->property("loader").value<QObject *>();
    // The X pointer starts at the screen's centre, on the window: the page's hover effects
    // (the lift, the blurred overlay) would run for whatever passes under it, and the bare
    // view has none. Parked off the window for both.
    if (QScreen *screen = b.window->screen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
    QQmlComponent bare(&b.engine);
    bare.setData(kBare, QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
    if (bare.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(bare.errorString()));
        return 1;
    }
    const QUrl homePage(QStringLiteral("qrc:/Kivorel/Catalogue/home/qml/HomePage.qml"));
    const auto openHome = [&] { b.loader->setProperty("source", homePage); };
    const auto openBare = [&] { b.loader->setProperty("sourceComponent", QVariant::fromValue(&bare)); };

    // Warm the image cache and the QML type caches with one run of each.
    b.open(openHome);
    b.open(openBare);
    std::vector<double> homeMs, bareMs;
    for (int i = 0; i < 5; ++i) {
        homeMs.push_back(b.open(openHome));
        bareMs.push_back(b.open(openBare));
    }
    // Scrolling turn about, three times each: one pass of each alone swung with whatever
    // else the machine ran at that moment.
    std::vector<double> homeScrolls, bareScrolls;
    for (int i = 0; i < 5; ++i) {
        b.open(openBare);
        bareScrolls.push_back(b.scrollPage(QStringLiteral("pageList"), QStringLiteral("row-0")));
        b.open(openHome);
        waitFor([] { return false; }, 1200); // past the entrance animation
        homeScrolls.push_back(b.scrollPage(QStringLiteral("homeList"), QStringLiteral("rowList-0")));
    }
    for (int i = 0; i < 5; ++i)
        std::printf("scroll pass %d: p95 frame home page %.2f ms, bare lists %.2f ms\n", i + 1, homeScrolls[i],
                    bareScrolls[i]);
    const double homeScroll = bench::median(homeScrolls);
    const double bareScroll = bench::median(bareScrolls);

    std::printf("home page %.1f ms, bare lists %.1f ms to every poster in view painted "
                "(entrance animation not waited for: hero 900 ms, sections from 550 ms for 400 ms)\n",
                bench::median(homeMs), bench::median(bareMs));
    std::printf("p95 frame while scrolling (median of 5 passes): home page %.2f ms, bare lists %.2f ms (%d rows)\n",
                homeScroll, bareScroll, int(b.rows.size()));
    bench::printSpread("home_first_paint_vs_bare_lists", bench::side("home page", homeMs, "ms"),
                       bench::side("bare lists", bareMs, "ms"));
    bench::printFigure("home_first_paint_vs_bare_lists", bench::median(homeMs) / bench::median(bareMs), 1.5);
    bench::printSpread("home_scroll_p95_frame_vs_bare_lists", bench::side("home page", homeScrolls, "ms"),
                       bench::side("bare lists", bareScrolls, "ms"));
    bench::printFigure("home_scroll_p95_frame_vs_bare_lists", homeScroll / bareScroll, 1.25);
    return 0;
}
