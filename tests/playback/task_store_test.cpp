/*
 * Drives the task store on files in a temporary folder and checks both what it returns and the
 * exact bytes it leaves on disk. The data file is a plain run of frames: an insert, or a delete of
 * a stored address, appends one, and opening replays them so that the last frame for an address
 * wins. Tests of persistence close the store by leaving a scope or calling reset(), then open the
 * same folder again and compare. Expected file lengths are computed from the frame layout, so a
 * change of format has to be carried into these sums.
 */
#include "playback/store/task_codec.h"
#include "playback/store/task_store.h"
#include "store_test_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::test;

namespace {

class TaskStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/docs"); }
    QString dataPath() const { return folder() + QStringLiteral("/downloads.store"); }
    QString lockPath() const { return folder() + QStringLiteral("/downloads.lock"); }
    QString compactPath() const { return dataPath() + QLatin1Char('c'); }
    // Expected bytes of one insert frame. The address counts twice because a short address is both
    // the key and a field of the record; an address stored under a derived key doesn't fit this
    // sum. With the strings CompactionThreshold uses: 62 + 2 * 27 + 9 + 8 + 25 = 158.
    static qint64 frameLength(const DownloadTaskModel &t)
    {
        return 62 + 2 * t.url.toUtf8().size() + t.savePath.toUtf8().size() + t.fileName.toUtf8().size()
               + t.imageUrl.toUtf8().size();
    }
};

// Zero padding makes url(1) end in k001.mkv, so numbers 0 to 999 give addresses of 27 characters
// that sort in number order. Equal lengths let a test find frame n at n times the frame length.
QString url(int i) { return QStringLiteral("https://dl.example/k%1.mkv").arg(i, 3, 10, QLatin1Char('0')); }

} // namespace

TEST_F(TaskStoreTest, FirstStartCreatesEmptyDataFileAndLock)
{
    auto store = openStore(folder());
    EXPECT_EQ(store->dataFilePath(), dataPath());
    EXPECT_EQ(store->compactionFilePath(), dataPath() + "c");
    // There is no file header, which is why later tests can treat the file size as a plain sum of
    // frames.
    EXPECT_EQ(fileSize(dataPath()), 0);
    EXPECT_TRUE(QFile::exists(lockPath()));
    EXPECT_TRUE(store->getAllTasks().isEmpty());
}

TEST_F(TaskStoreTest, WritesReplaceByAddressAndSurviveReopening)
{
    {
        auto store = openStore(folder());
        run(store->insertTask(makeTask(url(1), 10)));
        const qint64 one = fileSize(dataPath());
        EXPECT_EQ(one, frameLength(makeTask(url(1))));
        run(store->insertTask(makeTask(url(1), 20)));
        EXPECT_EQ(fileSize(dataPath()), 2 * one); // one more frame, same length
        ASSERT_EQ(store->getAllTasks().size(), 1);
        EXPECT_EQ(store->getAllTasks()[0]->downloadedBytes, 20);
        // The same object comes back until it is replaced.
        EXPECT_EQ(store->getAllTasks()[0].get(), store->getAllTasks()[0].get());
    }
    auto store = openStore(folder());
    ASSERT_EQ(store->getAllTasks().size(), 1);
    // Both frames are still in the file at this point; the later one has to win, giving 20 and not
    // 10.
    EXPECT_EQ(*store->getAllTasks()[0], makeTask(url(1), 20));
}

TEST_F(TaskStoreTest, DeletingWritesAFrameOnlyForStoredAddresses)
{
    auto store = openStore(folder());
    run(store->insertTask(makeTask(url(1))));
    const qint64 before = fileSize(dataPath());
    run(store->deleteTask(url(2)));
    EXPECT_EQ(fileSize(dataPath()), before);
    run(store->deleteTask(url(1)));
    // A deletion frame holds no record, just the key with 10 bytes around it: 4 leading bytes, the
    // key kind, the key length and a 4-byte checksum. Here that is 10 + 27 = 37 bytes.
    EXPECT_EQ(fileSize(dataPath()), before + 10 + url(1).size());
    EXPECT_TRUE(store->getAllTasks().isEmpty());
    store.reset();
    EXPECT_TRUE(openStore(folder())->getAllTasks().isEmpty());
}

TEST_F(TaskStoreTest, EmptyingCutsTheFileToZero)
{
    auto store = openStore(folder());
    run(store->deleteAllTasks());
    EXPECT_EQ(fileSize(dataPath()), 0);
    for (int i = 0; i < 5; ++i)
        run(store->insertTask(makeTask(url(i))));
    run(store->deleteAllTasks());
    EXPECT_EQ(fileSize(dataPath()), 0);
    EXPECT_TRUE(store->getAllTasks().isEmpty());
    run(store->insertTask(makeTask(url(9))));
    // Exactly one frame means the write after the cut began at offset 0. A write position kept
    // from before the cut would leave a gap in front of it.
    EXPECT_EQ(fileSize(dataPath()), frameLength(makeTask(url(9))));
    store.reset();
    EXPECT_EQ(urls(*openStore(folder())), QStringList{url(9)});
}

TEST_F(TaskStoreTest, RecordsComeBackInAddressOrder)
{
    auto store = openStore(folder());
    // The http address is written third but sorts first, because ':' comes before 's'. Neither
    // insertion order nor the host name decides the order.
    const QStringList written = {QStringLiteral("https://dl.example/c"), QStringLiteral("https://dl.example/a"),
                                 QStringLiteral("http://z.example/b"), QStringLiteral("https://dl.example/b")};
    for (const QString &u : written)
        run(store->insertTask(makeTask(u)));
    QStringList sorted = written;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(urls(*store), sorted);
    store.reset();
    EXPECT_EQ(urls(*openStore(folder())), sorted);
}

TEST_F(TaskStoreTest, FileCutInTheMiddleOfAFrameLoadsTheFramesBeforeIt)
{
    qint64 two = 0;
    {
        auto store = openStore(folder());
        run(store->insertTask(makeTask(url(1))));
        run(store->insertTask(makeTask(url(2))));
        two = fileSize(dataPath());
        run(store->insertTask(makeTask(url(3))));
    }
    // Five bytes reach past the 4-byte checksum into the frame's content, so the third frame is
    // incomplete.
    QFile::resize(dataPath(), fileSize(dataPath()) - 5);
    {
        auto store = openStore(folder());
        EXPECT_EQ(urls(*store), (QStringList{url(1), url(2)}));
        // Opening also cuts the broken tail off the file. Otherwise the next insert would land
        // behind it, where a later load would not get to it.
        EXPECT_EQ(fileSize(dataPath()), two);
        run(store->insertTask(makeTask(url(4))));
        EXPECT_EQ(fileSize(dataPath()), two + frameLength(makeTask(url(4))));
    }
    EXPECT_EQ(urls(*openStore(folder())), (QStringList{url(1), url(2), url(4)}));
}

TEST_F(TaskStoreTest, CorruptedByteDropsItsFrameAndEveryLaterOne)
{
    const qint64 frame = frameLength(makeTask(url(0)));
    {
        auto store = openStore(folder());
        for (int i = 0; i < 5; ++i)
            run(store->insertTask(makeTask(url(i))));
    }
    QByteArray bytes = fileBytes(dataPath());
    // Flips one bit in the middle of the third frame. With 158-byte frames that is offset 2 * 158
    // + 79 = 395. The frames of url(3) and url(4) stay intact but are dropped as well, since
    // loading stops at the first bad checksum.
    bytes[2 * frame + frame / 2] = char(bytes[2 * frame + frame / 2] ^ 0x20);
    writeBytes(dataPath(), bytes);
    auto store = openStore(folder());
    EXPECT_EQ(urls(*store), (QStringList{url(0), url(1)}));
    EXPECT_EQ(fileSize(dataPath()), 2 * frame);
}

TEST_F(TaskStoreTest, LeftoverCompactionFileIsDroppedOrTakesTheDataFilesPlace)
{
    {
        auto store = openStore(folder());
        run(store->insertTask(makeTask(url(1))));
    }
    const QByteArray one = fileBytes(dataPath());
    {
        auto store = openStore(folder());
        run(store->insertTask(makeTask(url(2))));
    }
    const QByteArray two = fileBytes(dataPath());

    // While the data file exists it wins, even over a readable compaction file. Taking the older
    // copy here would lose url(2).
    writeBytes(compactPath(), one);
    EXPECT_EQ(urls(*openStore(folder())), (QStringList{url(1), url(2)}));
    EXPECT_FALSE(QFile::exists(compactPath()));

    // With the data file gone, the compaction file is the remaining copy and is moved into its
    // place byte for byte.
    QFile::remove(dataPath());
    writeBytes(compactPath(), one);
    EXPECT_EQ(urls(*openStore(folder())), QStringList{url(1)});
    EXPECT_FALSE(QFile::exists(compactPath()));
    EXPECT_EQ(fileBytes(dataPath()), one);
    Q_UNUSED(two);
}

TEST_F(TaskStoreTest, UndecodableFrameFailsTheOpenAndLeavesTheFileAlone)
{
    {
        auto store = openStore(folder());
        run(store->insertTask(makeTask(url(1))));
    }
    QByteArray bytes = fileBytes(dataPath());
    // Same frame with key kind 2 and a fresh checksum.
    QByteArray bad = bytes;
    bad[4] = 2;
    // The checksum covers everything before its own four bytes and is stored low byte first.
    // Because it matches, this frame isn't taken for a damaged tail: the open throws and must not
    // shorten the file, unlike in the two damage tests above.
    const quint32 crc = store::crc32(bad.constData(), size_t(bad.size() - 4));
    for (int i = 0; i < 4; ++i)
        bad[bad.size() - 4 + i] = char((crc >> (8 * i)) & 0xFF);
    writeBytes(dataPath(), bytes + bad);
    EXPECT_THROW(openStore(folder()), store::StoreError);
    EXPECT_EQ(fileBytes(dataPath()), bytes + bad);
    EXPECT_FALSE(QFile::exists(lockPath())); // it held the lock, so it removes the file
}

TEST_F(TaskStoreTest, ReadsSeeWritesAtOnceAndWritesLandInIssueOrder)
{
    {
        auto store = openStore(folder());
        auto a = store->insertTask(makeTask(url(1), 1));
        auto b = store->insertTask(makeTask(url(1), 2));
        auto c = store->insertTask(makeTask(url(2), 3));
        auto d = store->deleteTask(url(2));
        auto e = store->insertTask(makeTask(url(1), 4));
        // Nothing has reached the file yet, the index already holds the result.
        EXPECT_EQ(urls(*store), QStringList{url(1)});
        EXPECT_EQ(store->getAllTasks()[0]->downloadedBytes, 4);
        // Awaiting just the last write is enough: writes land in issue order, so the four earlier
        // tasks must be finished once this one is.
        run(std::move(e));
        EXPECT_TRUE(a.isReady() && b.isReady() && c.isReady() && d.isReady());
    }
    auto store = openStore(folder());
    ASSERT_EQ(urls(*store), QStringList{url(1)});
    EXPECT_EQ(store->getAllTasks()[0]->downloadedBytes, 4);
}

TEST_F(TaskStoreTest, EmptyingWaitsForEarlierWritesAndHoldsBackLaterOnes)
{
    {
        auto store = openStore(folder());
        run(store->insertTask(makeTask(url(0))));
        auto a = store->insertTask(makeTask(url(1)));
        auto clear = store->deleteAllTasks();
        auto b = store->insertTask(makeTask(url(2)));
        EXPECT_EQ(urls(*store), QStringList{url(2)});
        run(std::move(b));
        EXPECT_TRUE(a.isReady() && clear.isReady());
        // The length proves the order on disk. Had the cut run after the last insert, the file
        // would be empty; had it not waited for url(1), that frame could still be there.
        EXPECT_EQ(fileSize(dataPath()), frameLength(makeTask(url(2))));
    }
    EXPECT_EQ(urls(*openStore(folder())), QStringList{url(2)});
}

TEST_F(TaskStoreTest, LongAddressIsStoredUnderItsDerivedKey)
{
    // At 419 characters the address can't be described by a one-byte key length, so a derived key
    // of 252 bytes takes its place.
    const QString longUrl = QStringLiteral("https://dl.example/") + QString(400, QLatin1Char('x'));
    {
        auto store = openStore(folder());
        run(store->insertTask(makeTask(longUrl, 7)));
        const QByteArray bytes = fileBytes(dataPath());
        EXPECT_EQ(quint8(bytes[5]), 252); // key length byte
        EXPECT_EQ(bytes.mid(6, 252), store::keyForAddress(longUrl).toUtf8());
    }
    auto store = openStore(folder());
    // The full address comes back from the record, not from the key. Deleting by the full address
    // has to derive the same key again.
    ASSERT_EQ(urls(*store), QStringList{longUrl});
    run(store->deleteTask(longUrl));
    EXPECT_TRUE(store->getAllTasks().isEmpty());
}

TEST_F(TaskStoreTest, RecordBeyondTheIntegerRangeIsRefusedWithoutChange)
{
    auto store = openStore(folder());
    DownloadTaskModel t = makeTask(url(1));
    // 2^53 + 1 is the first whole number a double can't hold exactly.
    t.totalBytes = (qint64(1) << 53) + 1;
    EXPECT_THROW(run(store->insertTask(t)), store::StoreError);
    // The index normally changes before the file does, so the refusal has to come before either is
    // touched.
    EXPECT_TRUE(store->getAllTasks().isEmpty());
    EXPECT_EQ(fileSize(dataPath()), 0);
}

// live keys, then `superseding` writes; does the last one compact the file?
struct ThresholdCase {
    int live;
    int superseding;
    // True supersedes by deleting distinct keys, so superseding must not exceed live; false
    // overwrites the live keys in turn.
    bool deletes;
    bool compacted;
};

// The bool chooses between awaiting each write and issuing them all and awaiting just the last;
// both must leave the same file.
class CompactionThreshold : public ::testing::TestWithParam<std::tuple<ThresholdCase, bool>> { };

TEST_P(CompactionThreshold, CompactsAboveSixtyAndFifteenPercent)
{
    const auto [c, awaitEach] = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString data = folder + QStringLiteral("/downloads.store");
    auto store = openStore(folder);
    for (int i = 0; i < c.live; ++i)
        run(store->insertTask(makeTask(url(i))));
    const qint64 frame = 62 + 2 * url(0).size() + QStringLiteral("/dl/f.mkv").size() + QStringLiteral("k000.mkv").size()
                         + QStringLiteral("https://img.example/p.jpg").size();
    ASSERT_EQ(fileSize(data), c.live * frame);
    QCoro::Task<void> last;
    for (int i = 0; i < c.superseding; ++i) {
        // The modulo lets one live key take 61 overwrites. Without awaiting, the assignment drops
        // the handle of the previous write, and the length check below relies on that write still
        // landing.
        last = c.deletes ? store->deleteTask(url(i)) : store->insertTask(makeTask(url(i % c.live), i + 1));
        if (awaitEach)
            run(std::move(last));
    }
    if (!awaitEach)
        run(std::move(last));
    const int liveAfter = c.deletes ? c.live - c.superseding : c.live;
    const qint64 deletionFrame = 10 + url(0).size();
    // Without compaction each superseding write stays as its own frame. For {400, 60} that is 460
    // insert frames; for {61, 60} with deletes it is 61 insert frames plus 60 deletion frames.
    const qint64 uncompacted = c.deletes ? c.live * frame + c.superseding * deletionFrame
                                         : (c.live + c.superseding) * frame;
    EXPECT_EQ(fileSize(data), c.compacted ? liveAfter * frame : uncompacted);
    EXPECT_FALSE(QFile::exists(data + "c"));
    store.reset();
    store = openStore(folder);
    EXPECT_EQ(store->getAllTasks().size(), liveAfter);
}

// Both limits must be exceeded, and the share is taken against live keys: 61 / 400 = 15.25%
// compacts, 61 / 407 = 14.99% doesn't, and 60 is too few even against a single key. Deleting all
// 61 keys compacts to 0 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, CompactionThreshold,
    ::testing::Combine(::testing::Values(ThresholdCase{400, 60, false, false}, ThresholdCase{400, 61, false, true},
                                         ThresholdCase{407, 61, false, false}, ThresholdCase{1, 60, false, false},
                                         ThresholdCase{1, 61, false, true}, ThresholdCase{61, 61, true, true},
                                         ThresholdCase{61, 60, true, false}),
                       ::testing::Bool()));
