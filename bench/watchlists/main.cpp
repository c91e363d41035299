// The title editor's list pane with 250 titles (posters in a warm cache) against a bare
// QML GridView of the same posters and titles, in the same window and run: the mean and
// worst frame time flicking end to end. Then an archive page change, from the click to
// the frame with its 18 cards, against a bare GridView fed by one GET of a bare
// QNetworkAccessManager read with nlohmann.

#include "account/watchlist/watchlist_page_controller.h"
#include "bench_app.h"
#include "bench_support.h"
#include "bench_window.h"
#include "data/repositories/watchlist/watchlist_items_notifier.h"
#include "demo_service_process.h"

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
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

// Loads four QML components by turns into one Loader and measures each while it is shown. The two
// list panes are scrolled by an animation and judged by the gaps between swapped frames; the two
// archive views are judged by the time from an action until a readiness check holds. Both panes
// get their titles from one vector, the editor through its provider and the plain grid through a
// context property. The environment is prepared before the application object exists, and the demo
// service runs before the first request.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)

using namespace kivorel;
using bench::find;
using bench::waitFor;

namespace {

// The alias lets C++ reach the Loader as a property of the window. The fixed size matters to the
// figures, since it sets how many cells each view draws.
const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    Loader { id: loader; anchors.fill: parent }
}
)";

// No list id is passed, and main likewise asks the provider for its state with std::nullopt.
const char *kEditor = R"(
import QtQuick
import Kivorel.Account
EditPublicWatchlistItemsPage { searchType: "movie"; title: "bench"; description: "bench" }
)";

// The same pane, plain: a GridView of the posters and titles at the editor's cell size.
const char *kBarePane = R"(
import QtQuick
import Kivorel.Core
Item {
    Flickable {
        objectName: "barePane"
        x: parent.width / 2 + 24; y: 200; width: parent.width / 2 - 56; height: parent.height - 232
        contentHeight: grid.contentHeight
        clip: true
        GridView {
            id: grid
            width: parent.width; height: contentHeight
            interactive: false
            cellWidth: width / 3; cellHeight: 386
            model: benchRows
            delegate: Item {
                required property var modelData
                width: GridView.view.cellWidth; height: 386
                CachedImage { x: 8; width: parent.width - 16; height: 260; radius: 16; source: modelData.image }
                Text { y: 268; width: parent.width; horizontalAlignment: Text.AlignHCenter; text: modelData.title; color: "white"; font.pixelSize: 16 }
            }
        }
    }
}
)";

const char *kArchive = R"(
import QtQuick
import Kivorel.Account
WatchlistPage {}
)";

// The archive's cards, plain: four images, title and owner per card.
const char *kBareArchive = R"(
import QtQuick
import Kivorel.Core
GridView {
    objectName: "bareArchive"
    cellWidth: width / 6; cellHeight: 327
    model: bareCards
    delegate: Item {
        required property var modelData
        width: GridView.view.cellWidth; height: 311
        Grid {
            columns: 2; spacing: 5; x: 5; y: 5
            Repeater {
                model: 4
                CachedImage { required property int index; width: 71; height: 71; radius: 8; source: modelData.images[index] || "" }
            }
        }
        Text { y: 226; text: modelData.title; color: "white"; font.pixelSize: 14 }
        Text { y: 270; text: modelData.owner; color: "white"; font.pixelSize: 12 }
    }
}
)";

// Both in milliseconds. With fewer than two swapped frames there is no gap to measure, and flick()
// returns a mean of -1 and a worst of 0.
struct Frames {
    double mean = 0;
    double worst = 0;
};

// Frame gaps while the flickable runs end to end at 4000 px/s.
Frames flick(QQuickWindow *window, QQuickItem *list)
{
    const double to = list->property("contentHeight").toDouble() - list->height();
    std::vector<double> gaps;
    QElapsedTimer t;
    t.start();
    // A negative value means no frame has been seen yet. The first swap only sets the starting
    // point, so the delay before it is not counted as a gap.
    double last = -1;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        const double now = double(t.nsecsElapsed()) / 1e6;
        if (last >= 0)
            gaps.push_back(now - last);
        last = now;
    });
    QPropertyAnimation anim(list, "contentY");
    anim.setStartValue(0.0);
    anim.setEndValue(to);
    // 4 px per millisecond. In the plain pane 250 titles make 84 rows of 386 px, 32424 px in all;
    // less the 536 px in view that leaves 31888 px, run in 7972 ms.
    anim.setDuration(int(to / 4.0));
    anim.start();
    waitFor([&] { return anim.state() == QAbstractAnimation::Stopped; }, 60000);
    // The lambda refers to local variables and has no context object to end the connection, so it
    // must be cut before this function returns.
    QObject::disconnect(c);
    Frames f;
    for (double g : gaps) {
        f.mean += g;
        f.worst = std::max(f.worst, g);
    }
    f.mean = gaps.empty() ? -1 : f.mean / double(gaps.size());
    return f;
}

// Warm once, then the median of three passes (the machine is shared).
Frames passes(QQuickWindow *window, QQuickItem *list)
{
    // This pass is thrown away: it bears the one-off cost of first showing the rows and their
    // pictures.
    flick(window, list);
    std::vector<double> mean, worst;
    // Five passes are measured. The medians of mean and worst are taken separately, so the pair
    // returned may come from two different passes.
    for (int i = 0; i < 5; ++i) {
        const Frames f = flick(window, list);
        mean.push_back(f.mean);
        worst.push_back(f.worst);
    }
    return {bench::median(mean), bench::median(worst)};
}

// Through the application's input, as a hand clicks: a bare QMouseEvent sent to the window
// opens no grab for the pressed point, so its release never reaches the button.
void click(QQuickWindow *window, QQuickItem *it)
{
    // The centre is mapped to scene coordinates, which are the window's own, so the item must be
    // scrolled into view before the click.
    const QPointF at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
}

// Counts the root as well as its descendants, and follows the visual tree, where delegates made by
// views and repeaters are found. isVisible() is false under a hidden ancestor but stays true for
// an item merely scrolled out of sight, so such cards count too.
int drawnChildren(QQuickItem *root, const QString &prefix)
{
    int n = 0;
    if (!root)
        return 0;
    if (root->objectName().startsWith(prefix) && root->isVisible())
        ++n;
    for (QQuickItem *child : root->childItems())
        n += drawnChildren(child, prefix);
    return n;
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

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The plain components name these two in their bindings, so they exist, though empty, before
    // anything is loaded; the real rows replace them later.
    engine.rootContext()->setContextProperty(QStringLiteral("benchRows"), QVariantList());
    engine.rootContext()->setContextProperty(QStringLiteral("bareCards"), QVariantList());
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    QObject *loader = window->property("loader").value<QObject *>();
    QQmlComponent editor(&engine), barePane(&engine), archive(&engine), bareArchive(&engine);
    // The addresses given to setData() are not read from; they serve as the base for relative
    // paths and as the name in error messages.
    editor.setData(kEditor, QUrl(QStringLiteral("qrc:/bench/Editor.qml")));
    barePane.setData(kBarePane, QUrl(QStringLiteral("qrc:/bench/BarePane.qml")));
    archive.setData(kArchive, QUrl(QStringLiteral("qrc:/bench/Archive.qml")));
    bareArchive.setData(kBareArchive, QUrl(QStringLiteral("qrc:/bench/BareArchive.qml")));
    // All four are checked here, so an error in an archive component ends the run before the long
    // scrolling passes begin.
    for (QQmlComponent *c : {&editor, &barePane, &archive, &bareArchive})
        if (c->isError()) {
            std::fprintf(stderr, "%s\n", qPrintable(c->errorString()));
            return 1;
        }

    // 250 titles of the demo catalogue in the editor's selection, as after adding them.
    QNetworkAccessManager nam;
    std::vector<watchlist_items::Items> titles;
    QVariantList rows;
    for (int page = 1; titles.size() < 250 && page < 20; ++page) {
        QNetworkReply *reply = nam.get(QNetworkRequest(
            QUrl(demo.baseUrl() + QStringLiteral("lists?list_id=1&page=%1&per_page=100&action=lists").arg(page))));
        waitFor([&] { return reply->isFinished(); });
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        const auto model = watchlist_items::KivorelWatchlistItemsModel::fromJson(
            nlohmann::json::parse(body.toStdString()));
        // The loop's increment turns 0 into page 1. With a list of 120 titles, page 3 comes back
        // empty and reading starts over, so the selection can hold the same title more than once.
        if (!model.items || model.items->empty())
            page = 0; // the list is shorter: from its start again
        else
            for (const auto &item : *model.items)
                if (titles.size() < 250)
                    titles.push_back(item);
    }
    // Built from the same vector as the editor's selection, so both panes show the same titles in
    // the same order. A missing image or title becomes an empty string.
    for (const auto &t : titles)
        rows.push_back(QVariantMap{{"image", QString::fromStdString(t.image.value_or(""))},
                                   {"title", QString::fromStdString(t.title.value_or(""))}});
    engine.rootContext()->setContextProperty(QStringLiteral("benchRows"), rows);

    loader->setProperty("sourceComponent", QVariant::fromValue(&editor));
    auto selection = state::ProviderContainer::instance().read(editPublicWatchListItemsProvider(std::nullopt));
    // Assigning through the reference tells nobody by itself; changed() has to follow for the page
    // to take up the new titles.
    selection->selection() = titles;
    selection->changed();
    QQuickItem *page = loader->property("item").value<QQuickItem *>();
    QQuickItem *pane = find(page, QStringLiteral("editorListScroll"));
    // The height tells a filled pane from an empty one: at three to a row and 386 px each, 10000
    // px is passed at 26 rows, well below the 84 that 250 titles need.
    waitFor([&] { return pane && pane->property("contentHeight").toDouble() > 10000; });
    const Frames editorFrames = passes(window.get(), pane);
    // Replacing the component makes the Loader discard the editor page, so page and pane must not
    // be used from here on.
    loader->setProperty("sourceComponent", QVariant::fromValue(&barePane));
    QQuickItem *bare = find(loader->property("item").value<QQuickItem *>(), QStringLiteral("barePane"));
    waitFor([&] { return bare->property("contentHeight").toDouble() > 10000; });
    const Frames bareFrames = passes(window.get(), bare);

    // Archive page changes: pages 2 and 3 taking turns, twenty of each kind.
    loader->setProperty("sourceComponent", QVariant::fromValue(&archive));
    QQuickItem *archivePage = loader->property("item").value<QQuickItem *>();
    auto *controller = archivePage->property("controller").value<account::WatchlistPageController *>();
    // Cards of the first page must be up before the first click, or their loading would run into
    // the first page change.
    waitFor(
        [&] { return !controller->loading() && drawnChildren(archivePage, QStringLiteral("watchlistCard-")) >= 18; });
    QQuickItem *scroll = find(archivePage, QStringLiteral("watchlistScroll"));
    std::vector<double> pageMs, bareMs;
    for (int i = 0; i < 21; ++i) {
        // Gives 2, 3, 2, 3 and so on. Each target differs from the one before, so a click always
        // asks for a page that is not showing.
        const int target = 2 + i % 2;
        // The paginator in view as a hand finds it: the page's own scroll back to the top
        // after the last load is over first (not timed).
        // On a loaded machine that scroll can outlast any fixed wait: the paginator is put
        // in view again until it has stayed there a while.
        QElapsedTimer settle, inView;
        settle.start();
        waitFor([&] { return settle.elapsed() > 600; });
        QQuickItem *button = nullptr;
        // The condition acts as well as tests: whenever the button is missing or outside the
        // window it scrolls to the bottom and restarts the in-view clock. A button that comes into
        // view at 650 ms and stays is accepted after 850 ms.
        const bool shown = waitFor(
            [&] {
                // Looked up again on every poll, so the click gets the item found last and not one
                // from an earlier state of the paginator.
                button = find(archivePage, QStringLiteral("pageButton-") + QString::number(target));
                const double y = button ? button->mapToScene(QPointF(0, button->height() / 2)).y() : -1;
                if (y <= 0 || y >= window->height()) {
                    scroll->setProperty("contentY", scroll->property("contentHeight").toDouble() - scroll->height());
                    inView.invalidate();
                    return false;
                }
                if (!inView.isValid())
                    inView.start();
                return inView.elapsed() > 200 && settle.elapsed() > 700;
            },
            15000);
        if (!shown) {
            std::fprintf(stderr, "page button %d not in view\n", target);
            return 1;
        }
        const double ms = bench::frameAfter(
            window.get(), [&] { click(window.get(), button); },
            [&] {
                // All three parts are needed. Right after the click the old page still has its 18
                // cards and may not be loading yet, so the page number must match too; the number
                // alone would not show that the cards have arrived.
                return !controller->loading() && controller->page() == target
                       && drawnChildren(archivePage, QStringLiteral("watchlistCard-")) >= 18;
            });
        // A negative time means the wait ended without the condition holding, and it must not
        // reach the median.
        if (ms < 0) {
            std::fprintf(stderr, "the archive never showed page %d\n", target);
            return 1;
        }
        // The first round is a warm-up, which leaves 20 samples; the plain grid below drops its
        // first round in the same way.
        if (i > 0)
            pageMs.push_back(ms);
    }
    // The archive page goes away here, so the pointers into it are finished with.
    loader->setProperty("sourceComponent", QVariant::fromValue(&bareArchive));
    QQuickItem *bareGrid = loader->property("item").value<QQuickItem *>();
    for (int i = 0; i < 21; ++i) {
        const int target = 2 + i % 2;
        QNetworkReply *reply = nullptr;
        bool fed = false;
        const double ms = bench::frameAfter(
            window.get(),
            [&] {
                reply = nam.get(QNetworkRequest(QUrl(
                    demo.baseUrl() + QStringLiteral("archive_list?page=%1&per_page=18&action=lists").arg(target))));
            },
            [&] {
                // fed makes the reply be read and parsed once, although the condition is polled
                // many times. The parsing falls inside the timed span, as the fetch does.
                if (!fed && reply->isFinished()) {
                    const QByteArray body = reply->readAll();
                    reply->deleteLater();
                    const auto json = nlohmann::json::parse(body.toStdString());
                    QVariantList cards;
                    for (const auto &r : json["results"]) {
                        QStringList images;
                        for (const auto &im : r["images"])
                            images << QString::fromStdString(im.get<std::string>());
                        cards.push_back(QVariantMap{{"title", QString::fromStdString(r.value("title", ""))},
                                                    {"owner", QString::fromStdString(r.value("user_name", ""))},
                                                    {"images", images}});
                    }
                    engine.rootContext()->setContextProperty(QStringLiteral("bareCards"), cards);
                    fed = true;
                }
                // From the second round on the grid still holds the previous 18 cards, so its
                // count alone would pass at once; fed ties the result to this round's reply.
                return fed && bareGrid->property("count").toInt() >= 18;
            });
        if (i > 0)
            bareMs.push_back(ms);
    }

    std::printf("editor pane of %zu titles: mean %.2f ms, worst %.2f ms; bare GridView: mean %.2f ms, worst %.2f ms\n",
                titles.size(), editorFrames.mean, editorFrames.worst, bareFrames.mean, bareFrames.worst);
    std::printf("archive page change to 18 drawn cards: page %.1f ms, bare GridView %.1f ms\n", bench::median(pageMs),
                bench::median(bareMs));
    // Ratios of the real pane to the plain one, where 1 means equal frame times. For example, 8.4
    // ms against 7 ms gives 1.2.
    bench::printFigure("editor_pane_mean_frame_vs_bare_grid", editorFrames.mean / bareFrames.mean, 1.3);
    bench::printFigure("editor_pane_worst_frame_vs_bare_grid", editorFrames.worst / bareFrames.worst, 1.3);
    bench::printSpread("archive_page_change_vs_bare_grid", bench::side("page", pageMs, "ms"),
                       bench::side("bare grid", bareMs, "ms"));
    bench::printFigure("archive_page_change_vs_bare_grid", bench::median(pageMs) / bench::median(bareMs), 1.5);
    return 0;
}
