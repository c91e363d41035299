// A second copy of the program for the store's process tests:
//   try-open DIR       start-up's open through DatabaseHelper; exit 0 when open, 3 when refused
//   crash-writer DIR N writes crash records N, N+1, ... until killed
//   fsize DIR          writes under a file-size limit that cuts a write short
#include "playback/store/database_helper.h"
#include "playback/store/task_store.h"
#include "probe_records.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace kivorel;

namespace {

QCoro::Task<int> tryOpen(QString dir)
{
    auto &db = DatabaseHelper::instance();
    db.setDocumentsFolder(dir);
    try {
        co_await db.initializeDatabase();
        co_return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    // Opening happens once per process: a second call reports the same failure.
    bool failedAgain = false;
    try {
        co_await db.initializeDatabase();
    } catch (const std::exception &) {
        failedAgain = true;
    }
    if (!failedAgain)
        co_return 6;
    // Without the store every operation completes without effect.
    co_await db.insertTask(crashRecord(1));
    co_await db.deleteAllTasks();
    co_return db.isOpen() || !db.getAllTasks().isEmpty() ? 4 : 3;
}

QCoro::Task<int> crashWriter(QString dir, int start)
{
    auto store = co_await TaskStore::open(dir);
    std::printf("ready\n");
    std::fflush(stdout);
    // Bursts, so the kill also lands inside large multi-frame writes.
    for (int i = start;; i += 16) {
        QCoro::Task<void> last;
        for (int k = 0; k < 16; ++k)
            last = store->insertTask(crashRecord(i + k));
        co_await last;
    }
}

QCoro::Task<int> fsize(QString dir)
{
    auto store = co_await TaskStore::open(dir);
    co_await store->insertTask(crashRecord(0));
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{rlim_t(QFileInfo(store->dataFilePath()).size() + 400), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    DownloadTaskModel big = crashRecord(1);
    big.savePath = QString(1000, QLatin1Char('p'));
    DownloadTaskModel bigReplacement = crashRecord(0);
    bigReplacement.savePath = big.savePath;
    for (const DownloadTaskModel &t : {big, bigReplacement}) {
        try {
            co_await store->insertTask(t);
            co_return 10; // the limit should have cut the write short
        } catch (const std::exception &) {
        }
        const auto all = store->getAllTasks();
        if (all.size() != 1 || *all[0] != crashRecord(0))
            co_return 11; // the failed write's index change was not undone
    }
    co_await store->insertTask(crashRecord(2)); // fits only if the file was cut back
    co_return 0;
}

QCoro::Task<void> runMode(QStringList args, int &code)
{
    try {
        if (args[1] == QLatin1String("try-open"))
            code = co_await tryOpen(args[2]);
        else if (args[1] == QLatin1String("crash-writer"))
            code = co_await crashWriter(args[2], args.value(3).toInt());
        else
            code = co_await fsize(args[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        code = 5;
    }
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    int code = 2;
    QTimer::singleShot(0, [&] { runMode(args, code); });
    app.exec();
    return code;
}
