// Download-task store: opening a large file against reading it and summing
// its CRC-32; writing progress records against bare write(2) calls of the
// same frames; and the file size that compaction leaves behind.
#include "bench_support.h"
#include "playback/store/task_codec.h"
#include "playback/store/task_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace kivorel;
using Clock = std::chrono::steady_clock;

namespace {

// Times the task store against plain system calls and prints each ratio. One data file, written
// once, is opened by turns with a bare read and checksum and with the store; after that one
// prebuilt list of records goes out as raw frames and as store inserts. The store's calls are
// coroutines, so run() makes them blocking by spinning a local event loop, which needs the
// QCoreApplication that main creates first. The file size left by the final write round is set
// against the newest frame of each task.
constexpr int kFrames = 100000;
constexpr int kProgressTasks = 20;
constexpr int kRepeats = 5;

struct Outcome {
    bool done = false;
    QEventLoop loop;
};

// Sets done before calling quit(): a task that finishes at once gets here before run() has started
// the loop, where quit() has no effect, and only the flag then tells run() not to enter exec().
template <typename T, typename Slot>
QCoro::Task<void> capture(QCoro::Task<T> task, Slot *slot, Outcome *outcome)
{
    if constexpr (std::is_void_v<T>)
        co_await task;
    else
        *slot = co_await task;
    outcome->done = true;
    outcome->loop.quit();
}

// Outcome and the result live on this stack frame while the coroutine holds pointers to them, so
// run() must not return before done is set. The optional lets T lack a default constructor, and
// the move out lets it be move-only.
template <typename T>
T run(QCoro::Task<T> &&task)
{
    Outcome outcome;
    if constexpr (std::is_void_v<T>) {
        int unused = 0;
        capture<T>(std::move(task), &unused, &outcome);
        if (!outcome.done)
            outcome.loop.exec();
    } else {
        std::optional<T> result;
        capture<T>(std::move(task), &result, &outcome);
        if (!outcome.done)
            outcome.loop.exec();
        return std::move(*result);
    }
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The number is padded to six digits, so 42 gives episode-000042 and addresses keep one length up
// to 999999. Equal n gives an equal address, and with it the same store key, whatever the
// downloaded count.
DownloadTaskModel episode(int n, qint64 downloaded)
{
    DownloadTaskModel t;
    t.url = QStringLiteral("https://dl.example.com/series/the-long-title/season-02/episode-%1-1080p-x265.mkv")
                .arg(n, 6, 10, QLatin1Char('0'));
    t.fileName = t.url.section(QLatin1Char('/'), -1);
    t.savePath = QStringLiteral("/home/user/Downloads/Kivorel/") + t.fileName;
    t.isMovie = false;
    t.imageUrl = QStringLiteral("https://img.example.com/posters/the-long-title-w300.jpg");
    t.downloadedBytes = downloaded;
    t.totalBytes = 1468006400;
    return t;
}

std::string frameOf(const DownloadTaskModel &t)
{
    std::string out;
    store::appendTaskFrame(out, store::keyForAddress(t.url).toUtf8(), t);
    return out;
}

// The time covers opening, sizing and filling the buffer as well as the checksum. read() may
// return less than asked, hence the loop; it ends early at end of file or on an error, and the
// checksum then covers just the bytes received.
double readAndCrc(const QString &path)
{
    const auto start = Clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::string bytes(size_t(QFileInfo(path).size()), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    // volatile keeps the compiler from dropping a checksum whose value is not used.
    volatile uLong crc = ::crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(got));
    (void)crc;
    return seconds(Clock::now() - start);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;

    // 1. Opening 100,000 frames, half of them superseded.
    const QString openFolder = dir.path() + QStringLiteral("/open");
    {
        std::string file;
        // Both passes use numbers 0 to 49999, so the second supersedes every frame of the first:
        // episode 7 is stored with 7 bytes, then with 1007. The store must therefore report 50000
        // tasks.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < kFrames / 2; ++i)
                file += frameOf(episode(i, pass * 1000 + i));
        QDir().mkpath(openFolder);
        QFile f(openFolder + QStringLiteral("/downloads.store"));
        if (!f.open(QIODevice::WriteOnly) || f.write(file.data(), qint64(file.size())) != qint64(file.size()))
            return 1;
        std::printf("data file: %zu bytes, %d frames\n", file.size(), kFrames);
    }
    std::vector<double> baselineOpens, storeOpens;
    for (int r = 0; r < kRepeats; ++r) {
        baselineOpens.push_back(readAndCrc(openFolder + QStringLiteral("/downloads.store")) * 1e3);
        const auto start = Clock::now();
        auto store = run(TaskStore::open(openFolder));
        storeOpens.push_back(seconds(Clock::now() - start) * 1e3);
        if (store->getAllTasks().size() != kFrames / 2)
            return 2;
    }

    // 2. Writing 100,000 progress records of 20 running downloads, issued in one
    //    burst without waiting (as the downloader does) until the last is written.
    std::vector<DownloadTaskModel> records;
    std::vector<std::string> frames;
    records.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        // Record 0 and record 20 belong to the same task, the latter with 20 * 65536 = 1310720
        // bytes. Frames are encoded here so that the bare side times its write calls alone.
        records.push_back(episode(i % kProgressTasks, qint64(i) * 65536));
        frames.push_back(frameOf(records.back()));
    }
    std::vector<double> bareWrites, storeWrites;
    qint64 sizeAfter = 0, liveBytes = 0, largestFrame = 0;
    for (int r = 0; r < kRepeats; ++r) {
        const QString bare = dir.path() + QStringLiteral("/bare.bin");
        const int fd = ::open(QFile::encodeName(bare).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        auto start = Clock::now();
        for (const std::string &f : frames) {
            if (::write(fd, f.data(), f.size()) != ssize_t(f.size()))
                return 3;
        }
        bareWrites.push_back(seconds(Clock::now() - start) * 1e3);
        ::close(fd);

        // A new folder each round makes the store start empty instead of growing the file of the
        // round before.
        const QString folder = dir.path() + QStringLiteral("/write%1").arg(r);
        auto store = run(TaskStore::open(folder));
        start = Clock::now();
        // Each assignment replaces the previous handle, so only the final insert is awaited. The
        // time covers the whole burst as long as inserts finish in the order they were issued.
        QCoro::Task<void> last;
        for (const DownloadTaskModel &t : records)
            last = store->insertTask(t);
        run(std::move(last));
        storeWrites.push_back(seconds(Clock::now() - start) * 1e3);
        sizeAfter = QFileInfo(store->dataFilePath()).size();
    }
    // The last 20 records, 99980 to 99999, hold one newest frame for each task; all earlier ones
    // are dead.
    for (int i = kFrames - kProgressTasks; i < kFrames; ++i)
        liveBytes += qint64(frames[size_t(i)].size());
    // The largest frame enters the size bound below. Were all frames equal, the live part would be
    // 20 frames and the bound 1.15 + 61 / 20 = 4.2 times the live size.
    for (const std::string &f : frames)
        largestFrame = std::max(largestFrame, qint64(f.size()));
    std::printf("file after writes: %lld bytes, live frames: %lld bytes, largest frame: %lld bytes\n",
                (long long)sizeAfter, (long long)liveBytes, (long long)largestFrame);

    using kivorel::bench::median;
    using kivorel::bench::side;
    kivorel::bench::printSpread("open_vs_read_crc32", side("open", storeOpens, "ms"),
                                side("read + crc32", baselineOpens, "ms"));
    kivorel::bench::printFigure("open_vs_read_crc32", median(storeOpens) / median(baselineOpens), 5);
    kivorel::bench::printSpread("write_vs_bare_write", side("store", storeWrites, "ms"),
                                side("bare write(2)", bareWrites, "ms"));
    kivorel::bench::printFigure("write_vs_bare_write", median(storeWrites) / median(bareWrites), 2);
    // Compaction keeps the dead part within 15 % of the live part plus 61 frames.
    kivorel::bench::printFigure("file_size_over_live", double(sizeAfter) / double(liveBytes),
                                1.15 + 61.0 * double(largestFrame) / double(liveBytes));
    return 0;
}
