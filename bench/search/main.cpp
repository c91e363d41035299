// 30 page changes on the search page, each from a click on the next page's button to
// the frame that shows the new page's 18 posters (warm image cache), against the same
// pages fetched with a bare QNetworkAccessManager, parsed with nlohmann and shown in a
// bare GridView of the same posters, in the same window and run, turn about. Both
// start from a click at the same place and show a waiting state while the request
// runs. Then the request-and-read part alone (request to parsed answer) of each.

#include "bench_support.h"
#include "catalogue/search/paginator.h"
#include "catalogue/search/search_filters.h"
#include "catalogue/search/search_page_controller.h"
#include "core/images/cached_image.h"
#include "core/state/provider.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "data/models/search_globals.h"
#include "data/repositories/search/search_fetch.h"
#include "data/repositories/search/search_notifier.h"
#include "demo_service_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)

using namespace kivorel;

namespace {

constexpr int kChanges = 30;
constexpr int kPerPage = 18;

// Runs the event loop until `done` holds, checked after every event batch.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

QQuickItem *find(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (auto *c : root->childItems())
        if (auto *f = find(c, name))
            return f;
    return nullptr;
}

// Posters shown (effectively visible) and ready under `root`.
void countPosters(QQuickItem *root, int &shown, int &ready)
{
    if (auto *img = qobject_cast<CachedImage *>(root); img && img->isVisible() && !img->source().isEmpty()) {
        ++shown;
        ready += img->status() == CachedImage::Ready;
    }
    for (auto *child : root->childItems())
        countPosters(child, shown, ready);
}

bool allPostersReady(QQuickItem *root)
{
    int shown = 0, ready = 0;
    countPosters(root, shown, ready);
    return shown == kPerPage && ready == kPerPage;
}

// Times from `start` to the swap of the first frame whose content was synced after
// `ready` held. Readiness is checked once per frame on the GUI thread; the frame
// counts only once its sync began after that, so a frame already in flight on the
// render thread is not taken for it.
double timeToFrame(QQuickWindow &window, const std::function<void()> &start, const std::function<bool()> &ready)
{
    // Shared with the render thread's handlers, which may still run once disconnected.
    struct Shared {
        QElapsedTimer t;
        std::atomic<bool> armed{false}, synced{false};
        std::atomic<qint64> at{-1};
    };
    auto s = std::make_shared<Shared>();
    QEventLoop loop;
    auto c1 = QObject::connect(
        &window, &QQuickWindow::afterAnimating, &window,
        [&window, &ready, s] {
            if (!s->armed && ready()) {
                s->armed = true;
                window.update();
            }
        },
        Qt::DirectConnection);
    auto c2 = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [s] {
            if (s->armed)
                s->synced = true;
        },
        Qt::DirectConnection);
    QPointer<QEventLoop> quit(&loop);
    auto c3 = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [s, quit] {
            qint64 none = -1;
            if (s->synced && s->at.compare_exchange_strong(none, s->t.nsecsElapsed()))
                QMetaObject::invokeMethod(
                    qApp,
                    [quit] {
                        if (quit)
                            quit->quit();
                    },
                    Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    s->t.start();
    start();
    window.update();
    if (s->at < 0)
        loop.exec();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);
    return s->at < 0 ? -1 : double(s->at) / 1e6;
}

void nextFrames(QQuickWindow &window, int frames = 2)
{
    for (int i = 0; i < frames; ++i) {
        auto swapped = std::make_shared<std::atomic<bool>>(false);
        auto c = QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [swapped] { *swapped = true; }, Qt::DirectConnection);
        window.update();
        waitFor([&] { return bool(*swapped); }, 2000);
        QObject::disconnect(c);
    }
}

// The page's own fetch, timed from the call to the read answer.
std::vector<double> *s_fetchMs = nullptr;

QCoro::Task<search::KivorelSearchResponseModel> timedFetch(search::SearchQuery query)
{
    QElapsedTimer t;
    t.start();
    auto fetch = search::kivorelSearchData(std::move(query));
    auto answer = co_await std::move(fetch);
    if (s_fetchMs)
        s_fetchMs->push_back(double(t.nsecsElapsed()) / 1e6);

    co_return answer;
}

// Parses a bare answer: the posters' addresses.
QStringList bareParse(const QByteArray &body)
{
    const auto doc = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    QStringList urls;
    if (doc.is_object() && doc.contains("results") && doc["results"].is_array())
        for (const auto &hit : doc["results"])
            urls << QString::fromStdString(hit.value("image", std::string()));
    return urls;
}

// Runs `action` when the bare page's button is clicked.
class BareButton : public QObject {
    Q_OBJECT
public:
    std::function<void()> action;
public slots:
    void clicked()
    {
        if (action)
            action();
    }
};

struct Run {
    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
    QQuickItem *bare = nullptr;
    catalogue::SearchPageController *controller = nullptr;
    QNetworkAccessManager nam;
    BareButton relay;
    QPoint lastClick; // where the page's button for the last change was
    QUrl base;
    std::vector<double> pageFetchMs;

    int currentPage() const
    {
        return state::ProviderContainer::instance().read(catalogue::currentPageProvider)->state();
    }

    void show(bool pageShown)
    {
        page->setVisible(pageShown);
        bare->setVisible(!pageShown);
        nextFrames(*window);
    }

    // Scrolls the page to its paginator, as a person does before a click, once the
    // page's own scroll back to the top after a load is over.
    QPoint buttonFor(int target)
    {
        auto *flick = find(page, QStringLiteral("searchScroll"));
        // The scroll to the top starts 100 ms after a load and runs 300 ms.
        spin(450);
        waitFor([&] { return flick->property("contentY").toDouble() == 0 && !flick->property("moving").toBool(); },
                3000);
        for (int attempt = 0; attempt < 5; ++attempt) {
            flick->setProperty("contentY",
                               std::max(0.0, flick->property("contentHeight").toDouble() - flick->height()));
            nextFrames(*window);
            QQuickItem *button = find(page, QStringLiteral("pageButton-%1").arg(target));
            if (button && button->isVisible()) {
                const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
                if (QRect(QPoint(), window->size()).contains(at))
                    return at;
            }
            spin(200);
        }
        return {};
    }

    // Milliseconds from the click on the page's button to the frame showing its posters.
    double changePage(int target)
    {
        const QPoint at = buttonFor(target);
        if (at.isNull()) {
            std::fprintf(stderr, "page button %d is not in the window\n", target);
            return -1;
        }
        lastClick = at;
        QQuickItem *grid = find(page, QStringLiteral("resultsGrid"));
        const std::size_t fetches = pageFetchMs.size();
        const double ms = timeToFrame(
            *window, [&] { QTest::mouseClick(window, Qt::LeftButton, {}, at); },
            [&] {
                return pageFetchMs.size() > fetches && !controller->loading()
                       && controller->results()->rowCount() == kPerPage && allPostersReady(grid);
            });
        if (currentPage() != target) {
            std::fprintf(stderr, "the click left the page at %d, not %d\n", currentPage(), target);
            return -1;
        }
        return ms;
    }

    QUrl pageUrl(int number) const
    {
        const auto path = search::kivorelSearchPath(catalogue::searchPageQuery(QString(), number),
                                                    search::searchDefaults());
        return base.resolved(QUrl(QString::fromStdString(path)));
    }

    // Milliseconds from the click on the bare page's button (where the page's button
    // was) to the frame showing its posters; `fetch` from the request to the parsed
    // answer. Like the page, the bare view turns to its waiting state (grid hidden) while
    // the request runs, so both read their answer with the frame after the click in flight.
    double changeBare(int number, const QPoint &at, double &fetch)
    {
        const QUrl url = pageUrl(number);
        QStringList urls;
        bare->setProperty("buttonAt", bare->mapFromScene(at));
        QElapsedTimer t;
        QPointer<QNetworkReply> pending;
        relay.action = [&] {
            t.start();
            QNetworkReply *reply = nam.get(QNetworkRequest(url));
            pending = reply;
            QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
                const QByteArray body = reply->readAll();
                reply->deleteLater();
                urls = bareParse(body);
                fetch = double(t.nsecsElapsed()) / 1e6;
                bare->setProperty("urls", urls);
                bare->setProperty("waiting", false);
            });
            // Started now, as the page starts its own, not from the manager's queued call.
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
            if (urls.isEmpty())
                bare->setProperty("waiting", true);
        };
        const double ms = timeToFrame(
            *window, [&] { QTest::mouseClick(window, Qt::LeftButton, {}, at); },
            [&] { return urls.size() == kPerPage && allPostersReady(bare); });
        relay.action = nullptr;
        if (pending) { // timed out: the answer must not reach this frame's locals
            pending->disconnect();
            pending->abort();
            pending->deleteLater();
        }
        return ms;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Ten copies of the catalogue: well over 31 pages for an empty text.
    qputenv("KIVOREL_DEMO_SEARCH_REPEAT", "10");
    test::DemoServiceProcess demo;
    if (!demo.start()) {
        std::fprintf(stderr, "demo service did not start\n");
        return 1;
    }
    LocalStorageCore::setFilePath(home.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().setKeychainEnabled(false);
    {
        auto load = SessionVault::instance().load();
        QCoro::waitFor(std::move(load));
    }
    LocalStorageCore().save(LocalStorageCore::kAppUrl, demo.baseUrl().toStdString());
    StyleConstants::loadFonts();
    resetSearchGlobals();

    Run run;
    run.base = QUrl(demo.baseUrl());
    s_fetchMs = &run.pageFetchMs;
    search::setSearchNotifierFactory([](const search::SearchKey &key) {
        return std::make_shared<search::SearchNotifier>(std::get<1>(key), &timedFetch);
    });

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/bench/BenchWindow.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    run.window = window.get();
    run.page = window->property("page").value<QQuickItem *>();
    run.bare = window->property("bare").value<QQuickItem *>();
    QObject::connect(run.bare, SIGNAL(pageClicked()), &run.relay, SLOT(clicked()));
    run.controller = run.page->property("controller").value<catalogue::SearchPageController *>();
    if (!QTest::qWaitForWindowExposed(window.get()) || !waitFor([&] {
            return !run.controller->loading() && run.controller->results()
                   && run.controller->results()->rowCount() == kPerPage;
        })) {
        std::fprintf(stderr, "the first page did not show\n");
        return 1;
    }
    if (run.controller->totalPages() < kChanges + 1) {
        std::fprintf(stderr, "the demo gives %d pages, fewer than %d\n", run.controller->totalPages(), kChanges + 1);
        return 1;
    }

    // Warm-up: every page once each way, so every poster is in the image cache and the
    // connections and type caches are warm.
    double ignored = 0;
    for (int p = 2; p <= kChanges + 1; ++p) {
        run.show(true);
        if (run.changePage(p) < 0)
            return 1;
        run.show(false);
        if (run.changeBare(p, run.lastClick, ignored) < 0)
            return 1;
    }
    run.show(true);
    if (run.changePage(1) < 0)
        return 1;

    std::vector<double> pageMs, bareMs, bareFetchMs;
    run.pageFetchMs.clear();
    for (int p = 2; p <= kChanges + 1; ++p) {
        run.show(true);
        const double page = run.changePage(p);
        run.show(false);
        double fetch = 0;
        const double bare = run.changeBare(p, run.lastClick, fetch);
        if (page < 0 || bare < 0)
            return 1;
        pageMs.push_back(page);
        bareMs.push_back(bare);
        bareFetchMs.push_back(fetch);
    }
    if (run.pageFetchMs.size() != std::size_t(kChanges)) {
        std::fprintf(stderr, "%zu page fetches for %d changes\n", run.pageFetchMs.size(), kChanges);
        return 1;
    }

    std::printf("page change: search page %.1f ms, bare fetch, parse and grid %.1f ms (median of %d, 18 posters)\n",
                bench::median(pageMs), bench::median(bareMs), kChanges);
    std::printf("request and read: search page %.2f ms, bare fetch and parse %.2f ms\n", bench::median(run.pageFetchMs),
                bench::median(bareFetchMs));
    bench::printSpread("search_page_change_vs_bare", bench::side("page", pageMs, "ms"),
                       bench::side("bare", bareMs, "ms"));
    bench::printFigure("search_page_change_vs_bare", bench::median(pageMs) / bench::median(bareMs), 1.5);
    bench::printSpread("search_request_and_read_vs_bare", bench::side("page fetch", run.pageFetchMs, "ms"),
                       bench::side("bare fetch", bareFetchMs, "ms"));
    bench::printFigure("search_request_and_read_vs_bare", bench::median(run.pageFetchMs) / bench::median(bareFetchMs),
                       1.2);
    return 0;
}

#include "main.moc"
