// The in-app downloader against curl on the same demo files in the same run:
// one 512 MiB file, then four 128 MiB files at once, each timed as the median of
// a few rounds, with the task store open as in the application.
#include "bench_support.h"
#include "core/storage/local_storage_core.h"
#include "core/util/spawn.h"
#include "demo_service_process.h"
#include "playback/downloads/download_manager.h"
#include "playback/downloads/folder_chooser.h"
#include "playback/store/database_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>

using namespace kivorel;

namespace {

// Answers the downloader's question for a folder at once with a preset path, so no dialog holds up
// a timed run. The suggested folder passed in is ignored.
class FixedFolder : public FolderChooser {
public:
    QString folder;
    // A copy of its own: QCoro moves from an lvalue of another type than the task's.
    QCoro::Task<std::optional<QString>> chooseFolder(QString) override { co_return std::optional<QString>(folder); }
};

// Runs the event loop, which the coroutines and transfers need to make progress, and tests the
// condition about every 2 ms. That step is also the grain of the times measured with it. There is
// no time limit, so the condition must also become true on failure.
template <class Pred>
void runUntil(Pred done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(2);
    loop.exec();
}

// Takes the list by value because a coroutine copies its parameters into its own frame; a
// reference could dangle once it is suspended.
QCoro::Task<void> enqueueAll(QStringList urls)
{
    // The name comes from the URL's path alone, so big.mkv?size=536870912 is saved as big.mkv.
    for (const auto &url : urls)
        co_await DownloadManager::instance().enqueueDownload(url, QFileInfo(QUrl(url).path()).fileName(), true, {});
}

// Empties a folder of the run's own temporary folder, never anything else.
void freshFolder(const QString &folder, const QString &under)
{
    // The added slash makes this a test for a real subfolder: with /tmp/a as the root, /tmp/a/app
    // passes, while /tmp/ab and /tmp/a itself do not. An empty root is refused first, since its
    // prefix would be "/" and match any absolute path.
    if (under.isEmpty() || !QDir::isAbsolutePath(folder) || !folder.startsWith(under + QLatin1Char('/')))
        qFatal("refusing to empty %s", qPrintable(folder));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// Set in main before the first round; while it is empty, freshFolder aborts.
QString g_root;

double viaManager(const QStringList &urls, const QString &folder)
{
    auto &manager = DownloadManager::instance();
    // Each round uses the same URLs, and tasks are looked up by URL, so a finished task left from
    // the round before would end the wait at once.
    manager.clearAllTasks();
    freshFolder(folder, g_root);
    QElapsedTimer timer;
    timer.start();
    spawn(enqueueAll(urls));
    runUntil([&] {
        // enqueueAll may still be adding tasks when the first check runs.
        if (manager.taskCount() < urls.size())
            return false;
        for (const auto &url : urls) {
            const auto t = manager.task(url);
            // A failed task counts as ended, otherwise one failure would keep the loop running for
            // good.
            if (!t || (!t->isFinished() && !t->isFailed()))
                return false;
        }
        return true;
    });
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (const auto &url : urls)
        if (!manager.task(url)->isFinished())
            std::fprintf(stderr, "failed: %s\n", qPrintable(manager.task(url)->lastError()));
    return seconds;
}

double viaCurl(const QStringList &urls, const QString &folder)
{
    freshFolder(folder, g_root);
    std::vector<std::unique_ptr<QProcess>> procs;
    QElapsedTimer timer;
    timer.start();
    int n = 0;
    for (const auto &url : urls) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral("curl"),
                 {QStringLiteral("-s"), QStringLiteral("-o"), folder + QStringLiteral("/curl%1").arg(n++), url});
        procs.push_back(std::move(p));
    }
    for (auto &p : procs)
        p->waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    g_root = dir.path();
    test::DemoServiceProcess demo;
    if (!demo.start()) {
        std::fprintf(stderr, "the demo service did not start\n");
        return 1;
    }
    // The storage file and the documents folder are both set before first use, so the run's
    // settings and task store stay in the temporary folder.
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("prefs.json")));
    LocalStorageCore().save(QString::fromLatin1(LocalStorageCore::kDownloadPath), dir.path().toStdString());
    DatabaseHelper::instance().setDocumentsFolder(dir.filePath(QStringLiteral("docs")));
    {
        bool opened = false;
        // The flag goes in as a parameter, not a capture: captures live in the lambda object,
        // which is gone after this statement, while parameters are kept in the coroutine's frame.
        spawn([](bool *opened) -> QCoro::Task<void> {
            co_await DatabaseHelper::instance().initializeDatabase();
            *opened = true;
        }(&opened));
        runUntil([&] { return opened; });
    }
    FixedFolder chooser;
    // The same path is handed to viaManager, which empties it, so both must name one folder.
    chooser.folder = dir.filePath(QStringLiteral("app"));
    DownloadManager::instance().setFolderChooser(&chooser);

    const QString base = demo.baseUrl() + QStringLiteral("dl/");
    const QStringList one{base + QStringLiteral("big.mkv?size=%1").arg(512ll << 20)};
    QStringList four;
    // Four times 128 MiB is the same 512 MiB in total as the single file. The number in each name
    // keeps URLs and saved files distinct.
    for (int i = 0; i < 4; ++i)
        four << base + QStringLiteral("part%1.mkv?size=%2").arg(i).arg(128ll << 20);

    const int rounds = 5;
    std::vector<double> oneApp, oneCurl, fourApp, fourCurl;
    // Curl and the downloader alternate within each round, so a change in the machine's load
    // touches both.
    for (int r = 0; r < rounds; ++r) {
        oneCurl.push_back(viaCurl(one, dir.filePath(QStringLiteral("curl"))));
        oneApp.push_back(viaManager(one, chooser.folder));
        fourCurl.push_back(viaCurl(four, dir.filePath(QStringLiteral("curl"))));
        fourApp.push_back(viaManager(four, chooser.folder));
    }
    DownloadManager::instance().clearAllTasks();
    const double a1 = bench::median(oneApp), c1 = bench::median(oneCurl);
    const double a4 = bench::median(fourApp), c4 = bench::median(fourCurl);
    std::printf("one 512 MiB file: downloader %.3f s, curl %.3f s\n", a1, c1);
    std::printf("four 128 MiB files at once: downloader %.3f s, curl %.3f s\n", a4, c4);
    bench::printSpread("one_file_time_ratio_to_curl", bench::side("downloader", oneApp, "s"),
                       bench::side("curl", oneCurl, "s"));
    // Above 1 means the downloader was slower: 1.05 s against 1.00 s gives 1.05.
    bench::printFigure("one_file_time_ratio_to_curl", a1 / c1, 1.1);
    bench::printSpread("four_files_time_ratio_to_curl", bench::side("downloader", fourApp, "s"),
                       bench::side("curl", fourCurl, "s"));
    bench::printFigure("four_files_time_ratio_to_curl", a4 / c4, 1.1);
    return 0;
}
