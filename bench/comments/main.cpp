// The comments section of the demo's long-running series (120 comments, replies nested up
// to three deep), opened as the title page opens it (page 1 fetched afresh) and paged with
// "more" until the end, each page painted before the next is asked for. Baseline of the
// same run: the same pages fetched with a bare QNetworkAccessManager, parsed by nlohmann
// and appended to a bare QML column of plain texts with the same nesting. Median of 20.

#include "bench_app.h"
#include "bench_support.h"
#include "bench_window.h"
#include "catalogue/catalogue.h"
#include "core/state/provider_container.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "data/repositories/details/comments_provider.h"
#include "demo_service_process.h"
#include "details/comments/comments_page_controller.h"
#include "shell/shell_module.h"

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

#include <cstdio>
#include <functional>
#include <memory>

// Walks through every page of one series' comments twice, once with the app's own section and once
// with plain texts, and compares the total times. Both use the same window and Loader, which
// clear() empties before each clock starts. The section run fetches page 1 through the comments
// provider, opens the page and then drives its controller; the bare run sends its own requests and
// flattens the replies into rows. In both, painted() holds back the next request until the current
// page is on screen. One cold pair is printed by itself, and twenty alternating pairs supply the
// medians.
Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

using namespace kivorel;
using bench::waitFor;

namespace {

// setSource() hands the two properties over as initial values, so the page has them while it is
// being created. The bare side sets sourceComponent instead, which is why clear() resets both.
const char *kWindow = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 1366; height: 768; visible: true; color: "#010102"
    property alias loader: loader
    Loader { id: loader; anchors.fill: parent }
    function openComments(url, id) { loader.setSource(url, { postID: id, isLoggedIn: true }) }
    function openBare(component) { loader.sourceComponent = component }
}
)";

// Plain texts, each reply indented under the comment it answers.
const char *kBare = R"(
import QtQuick
Flickable {
    property alias entries: entries
    contentHeight: column.height
    ListModel { id: entries }
    // ListModel.append takes a script value, so the page appends the parsed entries itself.
    function add(list) { for (let i = 0; i < list.length; ++i) entries.append(list[i]) }
    Column {
        id: column
        width: parent.width
        spacing: 8
        Repeater {
            model: entries
            delegate: Column {
                required property string author
                required property string content
                required property int depth
                x: depth * 24
                width: column.width - x
                Text { text: author; color: "white"; textFormat: Text.PlainText }
                Text { width: parent.width; text: content; color: "white"; wrapMode: Text.Wrap; textFormat: Text.PlainText }
            }
        }
    }
}
)";

// Waits for `ready`, then for the frame after it.
bool painted(QQuickWindow *window, const std::function<bool()> &ready)
{
    if (!waitFor(ready))
        return false;
    // Connecting only after the data is ready keeps earlier frames from counting, and update()
    // asks for a frame even if nothing else would cause one.
    bool swapped = false;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->update();
    const bool ok = waitFor([&] { return swapped; });
    // The lambda writes to a local variable, so it must be disconnected before the return, also
    // after a timeout.
    QObject::disconnect(c);
    return ok;
}

// Puts each comment before its replies, which is the order they are shown in. A comment, its reply
// and a reply to that get depths 0, 1 and 2, which the delegate indents by 0, 24 and 48 px. An
// empty replies array ends the recursion; the keys read here must be present in every comment.
void flatten(const nlohmann::json &comment, int depth, QVariantList &out)
{
    out.push_back(QVariantMap{{"author", QString::fromStdString(comment["comment_author"].get<std::string>())},
                              {"content", QString::fromStdString(comment["comment_content"].get<std::string>())},
                              {"depth", depth}});
    for (const auto &reply : comment["replies"])
        flatten(reply, depth + 1, out);
}

// postID is taken by value, so the coroutine keeps its own copy while suspended. done points to a
// variable of the caller, which must stay alive until the task has finished.
QCoro::Task<void> firstPage(QString postID, bool *done)
{
    auto &c = state::ProviderContainer::instance();
    commentsProvider(postID).invalidateIn(c);
    auto fetch = c.read(commentsProvider(postID))->fetchComments(postID, 1);
    co_await std::move(fetch);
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

    const QString postID = QString::number(demo::catalogue::longRunningSeries().postId);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    std::unique_ptr<QQuickWindow> window = bench::createWindow(engine, kWindow);
    if (!window)
        return 1;
    QObject *loader = window->property("loader").value<QObject *>();
    QQmlComponent bare(&engine);
    bare.setData(kBare, QUrl(QStringLiteral("qrc:/bench/BareComments.qml")));
    if (bare.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(bare.errorString()));
        return 1;
    }
    // Empties the Loader whichever way it was filled, then delivers deferred deletions and pauses,
    // so that tearing down one run is not charged to the next.
    const auto clear = [&] {
        loader->setProperty("sourceComponent", QVariant());
        loader->setProperty("source", QUrl());
        waitFor([] { return false; }, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitFor([] { return false; }, 150);
    };
    // Asked for anew each time because every run creates another item; null when nothing is
    // loaded.
    const auto loaded = [&] { return loader->property("item").value<QQuickItem *>(); };
    constexpr int kTotal = 120;
    int pagesAsked = 0;

    // The section: page 1 as the title page fetches it, then "more" until the end.
    const QUrl section(QStringLiteral("qrc:/Kivorel/Details/comments/qml/CommentsPage.qml"));
    const auto runSection = [&]() -> double {
        clear();
        QElapsedTimer t;
        t.start();
        bool first = false;
        spawn(firstPage(postID, &first));
        // The section is opened only after page 1 has arrived, so the time is the sum of fetching,
        // opening and paging.
        waitFor([&] { return first; });
        QMetaObject::invokeMethod(window.get(), "openComments", Q_ARG(QVariant, section), Q_ARG(QVariant, postID));
        auto *controller = loaded() ? loaded()->property("controller").value<details::CommentsPageController *>()
                                    : nullptr;
        if (!controller)
            return -1;
        // The row count expected next: 5, 10 and so on up to 120. The cap matters when "more" is
        // still offered at 120: that last request brings no rows, and a wait for 125 would run
        // out.
        int shown = 5;
        for (;;) {
            // loading() is checked as well as the count, because the count alone cannot show that
            // a page without new rows has finished.
            if (!painted(window.get(),
                         [&] { return int(controller->rows().rows().size()) == shown && !controller->loading(); }))
                return -1;
            if (!controller->showMore())
                break;
            controller->loadMore();
            shown = std::min(kTotal, shown + 5);
        }
        return double(t.nsecsElapsed()) / 1e6;
    };

    // The baseline: the same pages fetched bare, parsed and appended to plain texts.
    QNetworkAccessManager nam;
    // Returns milliseconds, or -1 if an answer is not a JSON array or its rows do not appear.
    const auto runBare = [&]() -> double {
        clear();
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(window.get(), "openBare", Q_ARG(QVariant, QVariant::fromValue(&bare)));
        QObject *entries = loaded()->property("entries").value<QObject *>();
        for (int page = 1;; ++page) {
            const QUrl url(demo.baseUrl()
                           + QStringLiteral("comments?post_id=%1&page=%2&per_page=5&token=bench&user_id=42")
                                 .arg(postID)
                                 .arg(page));
            // A kept-alive connection the service closed can fail one GET: ask again, as the app's
            // HTTP core would, rather than end the run.
            nlohmann::json list = nlohmann::json::value_t::discarded;
            // The list starts out discarded so that the loop is entered. With exceptions turned
            // off, parse() returns the same state for an empty or broken body, so only then is the
            // request repeated, three attempts at most.
            for (int attempt = 0; attempt < 3 && list.is_discarded(); ++attempt) {
                QNetworkReply *reply = nam.get(QNetworkRequest(url));
                waitFor([reply] { return reply->isFinished(); });
                const QByteArray body = reply->readAll();
                if (reply->error() != QNetworkReply::NoError)
                    std::fprintf(stderr, "bare GET page %d: %s\n", page, qPrintable(reply->errorString()));
                reply->deleteLater();
                list = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
            }
            if (!list.is_array())
                return -1;
            QVariantList flat;
            for (const auto &c : list)
                flatten(c, 0, flat);
            // Counts replies as well as comments: five comments with two replies between them
            // raise the target by 7.
            const int want = entries->property("count").toInt() + int(flat.size());
            if (!QMetaObject::invokeMethod(loaded(), "add", Q_ARG(QVariant, QVariant(flat))))
                return -1;
            if (!painted(window.get(), [&] { return entries->property("count").toInt() == want; }))
                return -1;
            // A page of fewer than five comments is the last. 120 comments fill 24 pages exactly,
            // so it takes an empty 25th to end the loop, and that one is painted too.
            if (list.size() < 5)
                break;
        }
        return double(t.nsecsElapsed()) / 1e6;
    };

    demo.reset();
    // The first pair runs before anything is warmed up in this process; it is printed but kept out
    // of the medians.
    const double coldSection = runSection();
    const double coldBare = runBare();
    if (coldSection < 0 || coldBare < 0) {
        std::fprintf(stderr, "a run did not reach the end\n");
        return 1;
    }
    std::vector<double> sectionMs, bareMs;
    // Section and bare runs alternate, so changes in machine load reach both sides.
    for (int i = 0; i < 20; ++i) {
        sectionMs.push_back(runSection());
        bareMs.push_back(runBare());
        // Leaving at the first failure keeps a -1 from ever reaching the medians.
        if (sectionMs.back() < 0 || bareMs.back() < 0) {
            std::fprintf(stderr, "a run did not reach the end\n");
            return 1;
        }
    }
    // 21 runs of each side with 25 requests a run come to 1050; a repeated bare request would add
    // to that.
    for (const auto &r : demo.requests())
        pagesAsked += r["path"] == "comments";
    std::printf("comment page requests: %d for 21 runs of each (25 pages a run)\n", pagesAsked);
    std::printf("cold: section %.1f ms, bare fetch and column %.1f ms\n", coldSection, coldBare);
    std::printf("median of 20: section %.1f ms, bare fetch and column %.1f ms for 120 comments in 25 pages, "
                "each page painted\n",
                bench::median(sectionMs), bench::median(bareMs));
    bench::printSpread("comments_paged_to_end_vs_bare", bench::side("section", sectionMs, "ms"),
                       bench::side("bare", bareMs, "ms"));
    // A ratio of medians: 600 ms for the section against 500 ms for the bare column would give
    // 1.2.
    bench::printFigure("comments_paged_to_end_vs_bare", bench::median(sectionMs) / bench::median(bareMs), 1.5);
    return 0;
}
