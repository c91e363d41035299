// A copy of the program that downloads until it is killed:
//   download_probe DOCS PREFS FOLDER BASE_URL
// enqueues done.mkv (1000 bytes), paused.mkv (1 MiB, paused early) and running.mkv
// (2 MiB), prints READY once the first is finished, the second paused and the
// third under way, and keeps downloading.
#include "core/storage/local_storage_core.h"
#include "core/util/spawn.h"
#include "download_test_util.h"
#include "playback/downloads/download_manager.h"
#include "playback/store/database_helper.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace kivorel;

namespace {

// The strings are taken by value because the coroutine suspends and references to main's
// temporaries would dangle. The store opens before the first enqueue so that the tasks can be
// recorded.
QCoro::Task<void> run(QString docs, QString folder, QString base, test::ScriptedChooser *chooser)
{
    co_await DatabaseHelper::instance().initializeDatabase();
    auto &manager = DownloadManager::instance();
    manager.setFolderChooser(chooser);
    // One answer for each enqueue below; an empty list would count as a cancel.
    for (int i = 0; i < 3; ++i)
        chooser->answers << folder;
    co_await manager.enqueueDownload(base + QStringLiteral("dl/done.mkv?size=1000"), QStringLiteral("done.mkv"), true,
                                     {});
    co_await manager.enqueueDownload(base + QStringLiteral("dl/paused.mkv?size=1048576"), QStringLiteral("paused.mkv"),
                                     true, {});
    co_await manager.enqueueDownload(base + QStringLiteral("dl/running.mkv?size=2097152"),
                                     QStringLiteral("running.mkv"), false,
                                     QStringLiteral("http://127.0.0.1/poster.jpg"));
    auto *timer = new QTimer;
    timer->setInterval(10);
    bool paused = false, told = false;
    // The flags are copies inside the lambda, and mutable lets them keep their values from tick to
    // tick after the coroutine has ended.
    QObject::connect(timer, &QTimer::timeout, [=, &manager]() mutable {
        const auto p = manager.task(base + QStringLiteral("dl/paused.mkv?size=1048576"));
        // Waiting for more than 20000 bytes leaves a part on disk that a later run can continue.
        if (!paused && p->downloadedBytes() > 20000) {
            manager.pauseDownload(p->url());
            paused = true;
        }
        const auto d = manager.task(base + QStringLiteral("dl/done.mkv?size=1000"));
        const auto r = manager.task(base + QStringLiteral("dl/running.mkv?size=2097152"));
        if (paused && !told && d->isFinished() && r->downloadedBytes() > 60000) {
            told = true;
            std::printf("READY\n");
            // Output to a pipe is buffered, so without the flush the parent would keep waiting for
            // the line.
            std::fflush(stdout);
        }
    });
    timer->start();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    DatabaseHelper::instance().setDocumentsFolder(QString::fromLocal8Bit(argv[1]));
    LocalStorageCore::setFilePath(QString::fromLocal8Bit(argv[2]));
    LocalStorageCore().save(QString::fromLatin1(LocalStorageCore::kDownloadPath), std::string(argv[3]));
    test::ScriptedChooser chooser;
    // Starts the work once exec runs the event loop. The chooser lives in main's frame until exec
    // returns, so the pointer stays valid.
    QTimer::singleShot(0, [&] {
        spawn(run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                  &chooser));
    });
    return app.exec();
}
