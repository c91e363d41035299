// Tests that need another process: the lock between copies of the program, a
// write cut short by the system, and a writer killed at random moments.
#include "playback/store/task_store.h"
#include "probe_records.h"
#include "store_test_util.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

using namespace kivorel;
using namespace kivorel::test;

namespace {

int runProbe(const QStringList &args, QString *errors = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(STORE_PROBE), args);
    if (!p.waitForFinished(30000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// The records a store must hold after crash records 0..count-1 were written.
std::map<QString, DownloadTaskModel> expectedAfter(int count)
{
    std::map<QString, DownloadTaskModel> out;
    for (int i = std::max(0, count - kCrashAddresses); i < count; ++i)
        out[crashRecord(i).url] = crashRecord(i);
    return out;
}

// Checks that the store holds exactly a prefix of the crash records; returns its length.
int loadedPrefix(const TaskStore &store)
{
    int count = 0;
    std::map<QString, DownloadTaskModel> loaded;
    for (const auto &t : store.getAllTasks()) {
        loaded[t->url] = *t;
        count = std::max(count, int(t->downloadedBytes) + 1);
    }
    EXPECT_EQ(loaded, expectedAfter(count));
    return count;
}

} // namespace

TEST(StoreProcess, SecondCopyCannotOpenNorTouchTheFirstOnesCompaction)
{
    QTemporaryDir dir;
    auto store = openStore(dir.path());
    run(store->insertTask(makeTask(QStringLiteral("https://dl.example/a"))));
    const QByteArray data = fileBytes(store->dataFilePath());
    // As if the first copy were in the middle of a compaction.
    writeBytes(store->compactionFilePath(), "half-written compaction");

    QString errors;
    EXPECT_EQ(runProbe({QStringLiteral("try-open"), dir.path()}, &errors), 3);
    EXPECT_TRUE(errors.contains(QStringLiteral("another running copy"))) << errors.toStdString();
    EXPECT_EQ(fileBytes(store->compactionFilePath()), QByteArray("half-written compaction"));
    EXPECT_EQ(fileBytes(store->dataFilePath()), data);
    EXPECT_TRUE(QFile::exists(store->lockFilePath()));

    QFile::remove(store->compactionFilePath());
    store.reset(); // releases the lock
    EXPECT_EQ(runProbe({QStringLiteral("try-open"), dir.path()}), 0);
}

TEST(StoreProcess, WriteCutShortIsUndoneAndTheNextFrameLandsAtTheCut)
{
    QTemporaryDir dir;
    QString errors;
    ASSERT_EQ(runProbe({QStringLiteral("fsize"), dir.path()}, &errors), 0) << errors.toStdString();
    auto store = openStore(dir.path());
    const auto all = store->getAllTasks();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(*all[0], crashRecord(0));
    EXPECT_EQ(*all[1], crashRecord(2));
    const auto frame = [](const DownloadTaskModel &t) {
        return 62 + 2 * t.url.size() + t.savePath.size() + t.fileName.size() + t.imageUrl.size();
    };
    EXPECT_EQ(fileSize(store->dataFilePath()), frame(crashRecord(0)) + frame(crashRecord(2)));
}

TEST(StoreProcess, WriterKilledAtRandomMomentsLeavesAPrefix)
{
    QTemporaryDir dir;
    int next = 0;
    auto *rng = QRandomGenerator::global();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.start(QStringLiteral(STORE_PROBE), {QStringLiteral("crash-writer"), dir.path(), QString::number(next)});
        ASSERT_TRUE(child.waitForReadyRead(20000));
        QThread::usleep(rng->bounded(1000, 40000));
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(20000));

        auto store = openStore(dir.path());
        const int loaded = loadedPrefix(*store);
        ASSERT_GE(loaded, next); // everything the last round confirmed is still there
        // Appends after the recovered prefix load cleanly too.
        for (int i = loaded; i < loaded + 3; ++i)
            run(store->insertTask(crashRecord(i)));
        store.reset();
        store = openStore(dir.path());
        ASSERT_EQ(loadedPrefix(*store), loaded + 3);
        next = loaded + 3;
    }
    EXPECT_GT(next, 150);
}
