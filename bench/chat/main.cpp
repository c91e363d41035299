// The demo's ticket of 500 messages (5122), selected on the tickets page after another
// ticket, until its conversation is drawn; then flicked from the newest to the oldest
// entry a step a frame. Baseline of the same run and window: the same GetTicket answer
// fetched with a bare QNetworkAccessManager, parsed by nlohmann and shown in a bare
// ListView of plain bubbles of the same size, timed and flicked the same way.
// Median of 15 openings; frame times over 5 flicks of each (median of the passes).

#include "account/tickets/tickets_controller.h"
#include "bench_app.h"
#include "bench_support.h"
#include "bench_window.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "shell/shell_module.h"

#include "demo_service_process.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>

// Drives the real tickets page and a hand-made QML list in one window and compares how soon each
// shows a long conversation and how evenly it scrolls. Two Loaders hold the two views, and main()
// lets only one of them be visible while it is measured. Page and bare runs alternate, and the
// page run has to come first because the chat list it finds supplies the size of the bare one. The
// opening times are gathered first, then the scrolling passes, which open both views anew. Medians
// of each side end as two ratios.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)

using namespace kivorel;
using bench::waitFor;

namespace {

// The aliases let main() reach both Loaders as window properties. bareLoader has no size of its
// own, so the size runBare() gives the list stands.
const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    property alias bareLoader: bareLoader
    Loader { id: loader; anchors.fill: parent }
    Loader { id: bareLoader }
}
)";

// Plain bubbles, newest at the bottom: the page's text face and bubble widths, so both
// sides flick the same content height.
const char *kBare = R"(
import QtQuick
import Kivorel.Core
ListView {
    property alias entries: entries
    function add(rows) { for (let i = 0; i < rows.length; ++i) entries.append(rows[i]) }
    verticalLayoutDirection: ListView.BottomToTop
    clip: true
    model: ListModel { id: entries }
    delegate: Item {
        required property string text
        required property bool own
        width: ListView.view.width
        height: bubble.height + 6
        Rectangle {
            id: bubble
            anchors.right: own ? parent.right : undefined
            width: Math.min(Math.min(440, parent.width * 0.72), body.implicitWidth + 28)
            height: body.implicitHeight + 20
            radius: 20
            color: own ? "#010102" : "#e98308"
            Text {
                id: body
                anchors.centerIn: parent
                width: parent.width - 28
                text: parent.parent.text
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanNormalLight
            }
        }
    }
}
)";

// Both sides count as shown only when their list holds exactly this many entries, so it must match
// what the demo serves for the long ticket.
constexpr int kMessages = 500;
const QString kLongTicket = QStringLiteral("5122");
const QString kOtherTicket = QStringLiteral("5123");

// Frame times while the list moves from its newest entry to its oldest, a step a frame.
std::vector<double> flick(QQuickWindow *window, QQuickItem *list)
{
    // The newest entry lies at the end of the content. With originY at -40000, contentHeight 40000
    // and a height of 600, the start is -600.
    list->setProperty("contentY", list->property("originY").toDouble() + list->property("contentHeight").toDouble()
                                      - list->height());
    // A condition that never holds turns waitFor() into a pause that keeps the event loop running,
    // here so the list can settle at its new position.
    waitFor([] { return false; }, 100);
    std::vector<double> frames;
    QElapsedTimer t;
    bool done = false;
    // Each swapped frame records the time since the last step and makes the next one. Passing
    // window as context runs the lambda on the window's thread even when the signal comes from a
    // render thread; QML properties may only be set there.
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        // The first swap finds the timer invalid and records nothing; it only makes the first step
        // and starts the clock.
        if (t.isValid())
            frames.push_back(double(t.nsecsElapsed()) / 1e6);
        // Read again on every frame, because a ListView estimates its origin and corrects it as
        // delegates are created.
        const double top = list->property("originY").toDouble();
        const double y = list->property("contentY").toDouble();
        if (y <= top + 0.5) {
            done = true;
            return;
        }
        // Steps of 90 px, held at the top: from 60 px below it the next step lands exactly on it.
        list->setProperty("contentY", std::max(top, y - 90));
        t.restart();
        window->update();
    });
    window->update();
    waitFor([&] { return done; }, 120000);
    // The lambda refers to locals of this function, so the connection must not outlive the call,
    // even when the wait above ran out of time.
    QObject::disconnect(c);
    return frames;
}

// An empty list gives 0 instead of a division by zero.
double mean(const std::vector<double> &v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // Called before QGuiApplication, which reads its environment while it is constructed.
    bench::prepareEnvironment(dir);
    QGuiApplication app(argc, argv);
    test::DemoServiceProcess demo;
    if (!bench::startSignedInAgainstDemo(dir, demo))
        return 1;

    // Declared before the window so that it is destroyed after it; QML objects must not outlive
    // their engine.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    QObject *loader = window->property("loader").value<QObject *>();
    QObject *bareLoader = window->property("bareLoader").value<QObject *>();
    // Compiled once, ahead of the timed runs, so these pay only for creating the list. The URL
    // names the component in error messages and is its base for relative paths.
    QQmlComponent bare(&engine);
    bare.setData(kBare, QUrl(QStringLiteral("qrc:/bench/BareChat.qml")));
    if (bare.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(bare.errorString()));
        return 1;
    }

    // The tickets page with its first ticket's conversation.
    loader->setProperty("source", QUrl(QStringLiteral("qrc:/Kivorel/Account/tickets/qml/TicketsPage.qml")));
    QQuickItem *page = loader->property("item").value<QQuickItem *>();
    auto *controller = page ? page->property("controller").value<account::TicketsController *>() : nullptr;
    // At least two tickets are needed, since each run switches from one to the other. A page that
    // failed to load leaves controller null and ends here too.
    if (!controller || !waitFor([&] { return !controller->loading() && controller->count() > 1; })) {
        std::fprintf(stderr, "the tickets page did not load\n");
        return 1;
    }
    QQuickItem *chatList = nullptr;
    // Looks the list up again on every call and leaves it in chatList, which the size and
    // scrolling code below relies on. Without a list the result is -1, which matches no expected
    // count.
    const auto listCount = [&] {
        chatList = bench::find(window->contentItem(), QStringLiteral("chatList"));
        return chatList ? chatList->property("count").toInt() : -1;
    };
    // Builds a condition for waitFor(). The id and count are copied into it because the parameters
    // are gone when it runs. All three tests are needed: the selection may change while the list
    // still holds the previous ticket's rows.
    const auto shownIs = [&](const QString &id, int count) {
        return [&, id, count] {
            return controller->selectedId() == id && !controller->chatLoading() && listCount() == count;
        };
    };
    // Nothing has been selected yet, so the page is expected to open this ticket by itself. The
    // expected count is fixed before the wait begins: what the list already holds, or 7 if it is
    // empty or absent.
    if (!waitFor(shownIs(kOtherTicket, listCount() > 0 ? listCount() : 7))) {
        std::fprintf(stderr, "the first conversation did not show\n");
        return 1;
    }
    const int otherCount = listCount();

    // From the selection of the long ticket to its drawn conversation.
    const auto runPage = [&]() -> double {
        // Going back to the other ticket makes the timed selection a real change every time; the
        // short pause after it lets leftover work finish before the clock starts.
        controller->select(kOtherTicket);
        if (!waitFor(shownIs(kOtherTicket, otherCount)))
            return -1;
        waitFor([] { return false; }, 50);
        return bench::frameAfter(
            window.get(), [&] { controller->select(kLongTicket); }, shownIs(kLongTicket, kMessages));
    };

    // The same answer, fetched bare, into plain bubbles of the chat list's size.
    QNetworkAccessManager nam;
    const auto runBare = [&](double width, double height) -> double {
        // The previous list is destroyed before the timing, with deferred deletions delivered by
        // hand, so its teardown is not counted.
        bareLoader->setProperty("sourceComponent", QVariant());
        waitFor([] { return false; }, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Stays null until the timed action has created the list, hence the null test in the
        // condition at the end.
        QObject *entries = nullptr;
        return bench::frameAfter(
            window.get(),
            [&] {
                const QUrl url(demo.baseUrl()
                               + QStringLiteral("GetTicket?ticketID=%1&page=1&per_page=50&token=bench&user_id=42")
                                     .arg(kLongTicket));
                QNetworkReply *reply = nam.get(QNetworkRequest(url));
                waitFor([reply] { return reply->isFinished(); });
                const QByteArray body = reply->readAll();
                reply->deleteLater();
                const auto answer = nlohmann::json::parse(body.constData(), body.constData() + body.size());
                // The list is created only once the answer is parsed, and sized before rows are
                // added, so its delegates are laid out at their final width from the start.
                bareLoader->setProperty("sourceComponent", QVariant::fromValue(&bare));
                auto *view = bareLoader->property("item").value<QQuickItem *>();
                view->setWidth(width);
                view->setHeight(height);
                entries = view->property("entries").value<QObject *>();
                // A message counts as own when its sender is 42, the user id sent in the request;
                // this decides the side and colour of its bubble.
                QVariantList rows;
                for (const auto &m : answer["messages"]["results"])
                    rows.push_back(QVariantMap{{"text", QString::fromStdString(m["message"].get<std::string>())},
                                               {"own", m["userID"].get<long long>() == 42}});
                // Untyped parameters of a QML function are QVariant to the meta-object system, so
                // the list has to be wrapped in one for the call to match.
                QMetaObject::invokeMethod(view, "add", Q_ARG(QVariant, QVariant(rows)));
            },
            [&] { return entries && entries->property("count").toInt() == kMessages; });
    };

    std::vector<double> pageMs, bareMs;
    double width = 0, height = 0;
    // Sixteen rounds, of which the first is dropped, leave 15 samples a side.
    for (int i = 0; i < 16; ++i) {
        bareLoader->setProperty("sourceComponent", QVariant());
        const double p = runPage();
        if (p < 0 || !chatList) {
            std::fprintf(stderr, "the long conversation did not show\n");
            return 1;
        }
        // Taken while the page is still visible; the scrolling passes below reuse the last values.
        width = chatList->width();
        height = chatList->height();
        page->setVisible(false);
        const double b = runBare(width, height);
        page->setVisible(true);
        if (b < 0) {
            std::fprintf(stderr, "the bare list did not show\n");
            return 1;
        }
        if (i == 0)
            continue; // warm-up
        pageMs.push_back(p);
        bareMs.push_back(b);
    }

    // Flicking through the 500 entries, each view alone on screen, five passes of each:
    // each pass gives its mean and its worst frame, and the medians of those decide, so
    // one slow frame of a loaded machine does not.
    std::vector<double> pageMeans, bareMeans, pageWorsts, bareWorsts;
    std::size_t pageFrameCount = 0, bareFrameCount = 0;
    for (int i = 0; i < 5; ++i) {
        bareLoader->setProperty("sourceComponent", QVariant());
        page->setVisible(true);
        // Opening the conversation again refreshes chatList and gives every pass a newly filled
        // list.
        if (runPage() < 0) {
            std::fprintf(stderr, "the long conversation did not show\n");
            return 1;
        }
        const auto f = flick(window.get(), chatList);
        page->setVisible(false);
        if (runBare(width, height) < 0)
            return 1;
        auto *bareList = bareLoader->property("item").value<QQuickItem *>();
        const auto g = flick(window.get(), bareList);
        // max_element() on an empty vector returns its end, which must not be dereferenced below.
        if (f.empty() || g.empty()) {
            std::fprintf(stderr, "a flick drew no frame\n");
            return 1;
        }
        pageMeans.push_back(mean(f));
        bareMeans.push_back(mean(g));
        pageWorsts.push_back(*std::max_element(f.begin(), f.end()));
        bareWorsts.push_back(*std::max_element(g.begin(), g.end()));
        pageFrameCount += f.size();
        bareFrameCount += g.size();
    }
    const double pageMean = bench::median(pageMeans), bareMean = bench::median(bareMeans);
    const double pageWorst = bench::median(pageWorsts), bareWorst = bench::median(bareWorsts);

    std::printf("chat list %.0f x %.0f px, %d entries\n", width, height, kMessages);
    std::printf("median of 15: selection to drawn conversation %.1f ms, bare fetch and list %.1f ms\n",
                bench::median(pageMs), bench::median(bareMs));
    std::printf("flicking, median of 5 passes (%zu and %zu frames): conversation mean %.2f ms worst %.2f ms, bare "
                "mean %.2f ms worst %.2f ms\n",
                pageFrameCount, bareFrameCount, pageMean, pageWorst, bareMean, bareWorst);
    std::printf("frame ratios: mean %.3f, worst %.3f (the figure is the larger)\n", pageMean / bareMean,
                pageWorst / bareWorst);
    bench::printSpread("chat_500_selection_to_drawn_vs_bare", bench::side("conversation", pageMs, "ms"),
                       bench::side("bare list", bareMs, "ms"));
    bench::printFigure("chat_500_selection_to_drawn_vs_bare", bench::median(pageMs) / bench::median(bareMs), 1.5);
    bench::printSpread("chat_500_flick_frame_time_vs_bare",
                       bench::side("conversation mean frame", pageMeans, "ms") + "; "
                           + bench::side("worst frame", pageWorsts, "ms"),
                       bench::side("bare mean frame", bareMeans, "ms") + "; "
                           + bench::side("worst frame", bareWorsts, "ms"));
    // Both ratios have to be good for a good figure: means of 8.4 and 8.0 ms give 1.05, worst
    // frames of 18 and 15 ms give 1.2, and 1.2 is reported.
    bench::printFigure("chat_500_flick_frame_time_vs_bare", std::max(pageMean / bareMean, pageWorst / bareWorst), 1.3);
    return 0;
}
