/*
 * Lets a child process download, kills it midway and then takes over its store, settings and
 * folder in this process. The demo service runs throughout, because its address is part of each
 * task's URL. Of the three tasks that come back, the finished one stays as it is, the running one
 * continues by itself and the paused one waits for resumeDownload.
 */
#include "core/storage/local_storage_core.h"
#include "demo_service_process.h"
#include "download_test_util.h"
#include "playback/downloads/download_manager.h"
#include "playback/store/database_helper.h"

#include "await_task.h"
#include "test_support.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::test;

// Its own suite: it opens the process-wide store.
TEST(DownloadRestart, KilledMidDownloadTheTasksComeBackAndComplete)
{
    DemoServiceProcess demo;
    ASSERT_TRUE(demo.start());
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs"));
    const QString prefs = dir.filePath(QStringLiteral("prefs.json"));
    const QString folder = dir.filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Slows the answers so that the kill finds running.mkv unfinished.
    ASSERT_TRUE(demo.scriptDownload({{"rate", 100000}, {"times", -1}}));

    QProcess probe;
    probe.start(QStringLiteral(DOWNLOAD_PROBE), {docs, prefs, folder, demo.baseUrl()});
    ASSERT_TRUE(probe.waitForStarted());
    // Also ends when the child exits early, so a crash shows its error output at once instead of
    // after 30 seconds.
    ASSERT_TRUE(
        waitUntil([&] { return probe.canReadLine() || probe.state() != QProcess::Running; }, std::chrono::seconds(30)));
    ASSERT_EQ(probe.readLine().trimmed(), QByteArray("READY")) << probe.readAllStandardError().toStdString();
    // A killed process gets no chance to save anything, so what comes back is what it had already
    // stored.
    probe.kill();
    ASSERT_TRUE(probe.waitForFinished());
    // Lifts the rate limit for the continued transfers and empties the log, so the count at the
    // end covers this process alone.
    demo.resetDownloadScripts();
    demo.reset();

    const QString base = demo.baseUrl();
    const QString done = base + QStringLiteral("dl/done.mkv?size=1000");
    const QString paused = base + QStringLiteral("dl/paused.mkv?size=1048576");
    const QString running = base + QStringLiteral("dl/running.mkv?size=2097152");
    // Compared again once running.mkv is complete, to show that the paused task wrote nothing
    // meanwhile.
    const qint64 pausedHeld = QFileInfo(folder + QStringLiteral("/paused.mkv")).size();
    EXPECT_LT(QFileInfo(folder + QStringLiteral("/running.mkv")).size(), 2097152);

    auto &db = DatabaseHelper::instance();
    db.setDocumentsFolder(docs);
    awaitTask(db.initializeDatabase()).get();
    LocalStorageCore::setFilePath(prefs);
    auto &manager = DownloadManager::instance();
    // Set before the stored tasks join, so that their requests carry it.
    manager.setReferer(QStringLiteral("https://dl.kivorel-demo.invalid/"));
    EXPECT_TRUE(manager.activeDownloads().empty()); // the stored tasks join after this turn
    ASSERT_TRUE(waitUntil([&] { return manager.activeDownloads().size() == 3; }));
    const auto tasks = manager.activeDownloads();
    EXPECT_EQ(tasks[0]->url(), done);
    EXPECT_EQ(tasks[1]->url(), paused);
    EXPECT_EQ(tasks[2]->url(), running);
    EXPECT_TRUE(tasks[0]->isFinished());
    EXPECT_TRUE(tasks[1]->isPaused());
    EXPECT_EQ(tasks[1]->totalBytes(), 1048576);
    EXPECT_EQ(tasks[2]->imageUrl(), QStringLiteral("http://127.0.0.1/poster.jpg"));

    ASSERT_TRUE(waitUntil([&] { return manager.task(running)->isFinished(); }, std::chrono::seconds(30)));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/running.mkv")), demoBytes(0, 2097152));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/paused.mkv")).size(), pausedHeld);

    awaitTask(manager.resumeDownload(paused)).get();
    ASSERT_TRUE(waitUntil([&] { return manager.task(paused)->isFinished(); }, std::chrono::seconds(30)));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/paused.mkv")), demoBytes(0, 1048576));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/done.mkv")), demoBytes(0, 1000));

    // The restored transfers ranged from their files and sent the same Referer.
    int ranged = 0;
    for (const auto &r : demo.requests()) {
        if (r.value("path", std::string()).rfind("dl/", 0) != 0)
            continue;
        EXPECT_EQ(r["referer"], "https://dl.kivorel-demo.invalid/");
        EXPECT_NE(r["path"], "dl/done.mkv") << "a finished task asked again";
        // Adds 1 for a request with a range: one for running.mkv and one for paused.mkv make 2.
        ranged += r["range"] != "";
    }
    EXPECT_EQ(ranged, 2);
}
