/*
 * Runs the task store's file work on a thread of its own. post queues jobs; run takes the whole
 * queue, carries the jobs out in order and sends their results back to the application's thread as
 * one batch. Records are appended to a data file as frames, while m_live maps each key to its
 * newest frame and m_superseded counts the outdated ones, which compactNow removes by copying the
 * live frames to a new file. The mutex guards only the queue and the stop flag, because files and
 * index are used by the worker thread alone until it has been joined.
 */
#include "playback/store/store_worker.h"

#include "playback/store/task_store.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivorel::store {

namespace {

constexpr size_t kCopyBuffer = 64000;
constexpr size_t kFrameBuffer = 4096;

QString errnoText(const char *what)
{
    // Reads errno, so it must run before any other system call can overwrite it.
    return QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void fail(const QString &message) { throw StoreError(message.toStdString()); }

// Writes at an explicit offset, so the descriptor's own file position plays no part. pwrite may
// take fewer bytes than asked, hence the loop: if 3000 of 4096 bytes go out at offset 100, the
// next round writes 1096 bytes at 3100. On failure some bytes may already be in the file, and the
// caller has to deal with them.
bool writeAll(int fd, const char *data, size_t size, quint64 at, QString &error)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errnoText("task store write failed");
            return false;
        }
        data += n;
        size -= size_t(n);
        at += quint64(n);
    }
    return true;
}

} // namespace

StoreWorker::StoreWorker(Deliver deliver, QString folder, QString name)
    : m_deliver(std::move(deliver)), m_folder(std::move(folder)),
      m_dataPath(m_folder + QLatin1Char('/') + name + QLatin1String(TaskStore::kDataExtension)),
      m_lockPath(m_folder + QLatin1Char('/') + name + QStringLiteral(".lock")),
      m_compactPath(m_dataPath + QLatin1Char('c'))
{
    m_buffer.reserve(kFrameBuffer);
    // Started last, in the body, because run uses the other members at once.
    m_thread = std::thread([this] { run(); });
}

StoreWorker::~StoreWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    // The descriptors may be closed only after the join, as the thread still works through the
    // jobs left in the queue.
    m_thread.join();
    closeAll(false);
}

void StoreWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void StoreWorker::run()
{
    std::vector<Job> jobs;
    while (true) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // The wait ends on a stop or on work, so an empty queue here means stop. A stop with
            // jobs still queued carries them out first.
            if (m_queue.empty())
                return;
            // Taking the whole queue keeps the lock short: post never waits for file work, and
            // jobs posted meanwhile form the next batch.
            jobs.swap(m_queue);
        }
        auto batch = std::make_shared<Batch>();
        batch->results.reserve(jobs.size());
        size_t i = 0;
        while (i < jobs.size()) {
            switch (jobs[i].kind) {
            case Job::Open:
                batch->results.push_back(open(jobs[i]));
                ++i;
                break;
            case Job::Clear:
                batch->results.push_back(clear(jobs[i]));
                ++i;
                break;
            default:
                // Takes as many neighbouring insertions and deletions as it can and returns the
                // index of the first job it left. An Open or Clear ends the group, which keeps the
                // jobs in their posted order.
                i = writeGroup(jobs, i, *batch);
            }
        }
        jobs.clear();
        // The call is queued to the application's thread and captures copies of the callback and
        // the batch pointer, so it does not reach back into the worker when it runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [deliver = m_deliver, batch] { deliver(*batch); }, Qt::QueuedConnection);
    }
}

void StoreWorker::closeAll(bool removeLock)
{
    if (m_dataFd >= 0)
        ::close(m_dataFd);
    m_dataFd = -1;
    if (m_lockFd >= 0) {
        // The name is removed while the lock is still held; closing the descriptor then gives the
        // lock up.
        if (removeLock)
            ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lockFd);
    }
    m_lockFd = -1;
}

JobResult StoreWorker::open(const Job &job)
{
    JobResult r;
    r.seq = job.seq;
    try {
        openFiles(r.snapshot);
    } catch (const StoreError &e) {
        r.error = QString::fromStdString(e.what());
        // A failed opening must not hand out a partly filled index.
        r.snapshot.clear();
    }
    return r;
}

void StoreWorker::openFiles(Snapshot &snapshot)
{
    if (!QDir().mkpath(m_folder))
        fail(QStringLiteral("task store: cannot create the folder %1").arg(m_folder));
    const QByteArray data = QFile::encodeName(m_dataPath);
    const QByteArray lock = QFile::encodeName(m_lockPath);
    const QByteArray compact = QFile::encodeName(m_compactPath);

    // The lock comes first: a second copy of the program must not touch the
    // first one's compaction file.
    m_lockFd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (m_lockFd < 0)
        fail(errnoText("task store: cannot open the lock file"));
    // LOCK_NB makes a held lock fail at once instead of blocking the worker until the other
    // program ends.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        const QString message = held ? QStringLiteral(
                                    "task store: the store is in use by another running copy of the program")
                                     : errnoText("task store: cannot lock the store");
        ::close(m_lockFd);
        m_lockFd = -1;
        // Thrown outside the try block below, whose handler removes the lock file: here that file
        // belongs to the program holding the lock.
        fail(message);
    }
    try {
        if (::ftruncate(m_lockFd, 0) != 0)
            fail(errnoText("task store: cannot empty the lock file"));
        struct stat st;
        const bool haveData = ::stat(data.constData(), &st) == 0;
        const bool haveCompact = ::stat(compact.constData(), &st) == 0;
        // While the data file exists it is the one to keep, since compaction replaces it only by
        // its final rename; a compaction file beside it is a leftover. If only the compaction file
        // exists, it takes the data file's place.
        if (haveData) {
            if (haveCompact && ::unlink(compact.constData()) != 0)
                fail(errnoText("task store: cannot remove the leftover compaction file"));
        } else if (haveCompact) {
            if (::rename(compact.constData(), data.constData()) != 0)
                fail(errnoText("task store: cannot move the compaction file into place"));
            qWarning().noquote() << "task store: the data file was missing; restored it from the compaction file"
                                 << m_compactPath;
        }
        m_dataFd = ::open(data.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_dataFd < 0)
            fail(errnoText("task store: cannot open the data file"));
        if (::fstat(m_dataFd, &st) != 0)
            fail(errnoText("task store: cannot read the data file"));
        // The whole file, mapped rather than copied; we hold the lock, so no
        // other copy of the program changes it while it is mapped.
        const size_t size = size_t(st.st_size);
        ReplayResult replayed;
        // An empty file cannot be mapped, so size 0 takes the reading branch below, as does a
        // failed mapping.
        void *mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, m_dataFd, 0) : MAP_FAILED;
        if (mapped != MAP_FAILED) {
            ::madvise(mapped, size, MADV_SEQUENTIAL);
            try {
                // The mapping is gone once replay returns, so the result must not point into it.
                replayed = replay(static_cast<const char *>(mapped), size);
            } catch (...) {
                ::munmap(mapped, size);
                throw;
            }
            ::munmap(mapped, size);
        } else {
            std::string bytes(size, '\0');
            size_t got = 0;
            while (got < bytes.size()) {
                const ssize_t n = ::pread(m_dataFd, bytes.data() + got, bytes.size() - got, off_t(got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    fail(errnoText("task store: cannot read the data file"));
                if (n == 0)
                    break;
                got += size_t(n);
            }
            bytes.resize(got);
            replayed = replay(bytes.data(), bytes.size());
        }
        // Everything from replayed.end on is cut, so that new frames follow directly after the
        // last usable one. With a size of 1000 and an end of 940, 60 bytes go and the next write
        // starts at 940.
        if (replayed.end < size) {
            if (::ftruncate(m_dataFd, off_t(replayed.end)) != 0)
                fail(errnoText("task store: cannot cut off the damaged tail"));
            qWarning().noquote() << QStringLiteral("task store: recovered a damaged store; cut %1 bytes at offset %2")
                                        .arg(size - replayed.end)
                                        .arg(replayed.end);
        }
        m_writePos = replayed.end;
        m_superseded = replayed.superseded;
        m_live = std::move(replayed.index);
        snapshot = m_live; // shared until either side changes it
    } catch (const StoreError &) {
        closeAll(true);
        m_live.clear();
        throw;
    }
}

JobResult StoreWorker::clear(const Job &job)
{
    JobResult r;
    r.seq = job.seq;
    // The index is emptied only after the file has been cut. On failure both stay as they were,
    // and the result carries the live index back.
    if (m_dataFd < 0 || ::ftruncate(m_dataFd, 0) != 0) {
        r.error = m_dataFd < 0 ? QStringLiteral("task store: the data file is not open")
                               : errnoText("task store: cannot empty the data file");
        r.snapshot = m_live;
        return r;
    }
    m_writePos = 0;
    m_live.clear();
    m_superseded = 0;
    return r;
}

// More than 60 outdated frames are needed, so small stores are not rewritten over and over. With
// 61 of them, 406 live keys make it due (1220 > 1218), but 407 do not (1220 < 1221).
bool StoreWorker::compactionDue() const
{
    // superseded / live > 0.15, in integers; no live keys counts as above.
    return m_superseded > 60 && (m_live.isEmpty() || 20 * m_superseded > 3 * qint64(m_live.size()));
}

// Writes the run of queued record and deletion jobs starting at `from` with
// one file write, then compacts when the rule says so. Writes issued in a
// burst thus share one write and one compaction check.
size_t StoreWorker::writeGroup(std::vector<Job> &jobs, size_t from, Batch &batch)
{
    // What a failed write needs to undo one index change. The index is updated before the write,
    // so that a later job in the group sees the effect of an earlier one on the same key.
    struct Planned {
        size_t job; // index into results, which run parallel to jobs[from..]
        bool hadPrevious;
        IndexEntry previous;
    };
    std::vector<Planned> planned;
    std::vector<JobResult> results;
    m_buffer.clear();
    const qint64 supersededBefore = m_superseded;
    size_t j = from;
    for (; j < jobs.size() && (jobs[j].kind == Job::Insert || jobs[j].kind == Job::Delete); ++j) {
        Job &job = jobs[j];
        JobResult r;
        r.seq = job.seq;
        const size_t at = m_buffer.size();
        try {
            if (job.kind == Job::Insert)
                appendTaskFrame(m_buffer, job.key.text, *job.task);
            else
                appendDeletionFrame(m_buffer, job.key.text);
        } catch (const StoreError &e) {
            r.error = QString::fromStdString(e.what());
            // A record that cannot be encoded fails alone: it gets its error and the indexed
            // record of its key, while the rest of the group goes on. Its result is still pushed,
            // which keeps results parallel to the jobs.
            fillCommitted(r, job.key);
            results.push_back(std::move(r));
            continue;
        }
        results.push_back(std::move(r));
        auto it = m_live.find(job.key);
        const bool had = it != m_live.end();
        planned.push_back({results.size() - 1, had, had ? *it : IndexEntry{}});
        if (job.kind == Job::Insert) {
            // The offset is where the frame will land: the file's end plus its place in the
            // buffer. With m_writePos 500 and 120 bytes buffered before it, the frame starts at
            // 620.
            IndexEntry entry{job.task, m_writePos + at, quint32(m_buffer.size() - at)};
            if (had)
                *it = std::move(entry);
            else
                m_live.insert(job.key, std::move(entry));
        } else if (had) {
            m_live.erase(it);
        }
        // Only a replaced or deleted live record counts; deleting an absent key still writes a
        // frame but leaves the count alone.
        if (had)
            ++m_superseded;
    }

    if (!m_buffer.empty()) {
        QString error;
        if (m_dataFd < 0)
            error = QStringLiteral("task store: the data file is not open");
        if (error.isEmpty() && writeAll(m_dataFd, m_buffer.data(), m_buffer.size(), m_writePos, error)) {
            m_writePos += m_buffer.size();
        } else {
            // Cut back to the last complete frame so nothing lands after partial bytes.
            if (m_dataFd >= 0 && ::ftruncate(m_dataFd, off_t(m_writePos)) != 0)
                qWarning().noquote() << errnoText("task store: cannot cut back a failed write");
            // Undone from last to first, because a key may occur twice. If A became B and then C,
            // the reverse order restores B and then A; going forward would end with B.
            for (auto p = planned.rbegin(); p != planned.rend(); ++p) {
                const Job &job = jobs[from + p->job];
                if (p->hadPrevious)
                    m_live.insert(job.key, p->previous);
                else
                    m_live.remove(job.key);
            }
            m_superseded = supersededBefore;
            // Runs after the whole rollback, so each result reports the record that really remains
            // for its key.
            for (const Planned &p : planned) {
                JobResult &r = results[p.job];
                r.error = error;
                fillCommitted(r, jobs[from + p.job].key);
            }
        }
    }
    // All planned jobs share one write, so the first one's result tells whether it succeeded.
    const bool wrote = !planned.empty() && results[planned.front().job].error.isEmpty();
    for (JobResult &r : results)
        batch.results.push_back(std::move(r));
    if (wrote && compactionDue())
        compactNow(batch);
    return j;
}

void StoreWorker::fillCommitted(JobResult &r, const StoreKey &key) const
{
    // Gives the caller the record the index holds for the key, or its absence, so that it can
    // learn the outcome of a failed job.
    auto it = m_live.constFind(key);
    r.committedPresent = it != m_live.cend();
    if (r.committedPresent)
        r.committed = it.value().task;
}

// Copies the live frames into the compaction file, renames it over the data file and only then
// rewrites the offsets. An error before the rename leaves the old data file in use, with its
// offsets still valid.
void StoreWorker::compactNow(Batch &batch)
{
    // Pointers into m_live, so nothing may be added to it or removed from it until the offsets are
    // rewritten below.
    std::vector<IndexEntry *> frames;
    frames.reserve(size_t(m_live.size()));
    for (auto it = m_live.begin(); it != m_live.end(); ++it)
        frames.push_back(&it.value());
    // File order makes the reads run forward through the old file and keeps the frames' order in
    // the new one.
    std::sort(frames.begin(), frames.end(),
              [](const IndexEntry *a, const IndexEntry *b) { return a->offset < b->offset; });

    const QByteArray data = QFile::encodeName(m_dataPath);
    const QByteArray compact = QFile::encodeName(m_compactPath);
    QString error;
    const int out = ::open(compact.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        batch.errors << errnoText("task store: compaction failed: cannot create the compaction file");
        return;
    }
    std::vector<char> buffer(kCopyBuffer);
    size_t fill = 0;
    quint64 written = 0;
    auto flush = [&] {
        if (error.isEmpty() && fill > 0 && !writeAll(out, buffer.data(), fill, written, error))
            error = QStringLiteral("task store: compaction failed: ") + error;
        written += fill;
        fill = 0;
    };
    for (const IndexEntry *f : frames) {
        quint64 offset = f->offset;
        size_t remaining = f->length;
        while (error.isEmpty() && remaining > 0) {
            // A full buffer is flushed at once, so there is room here and n is above zero; a read
            // of 0 bytes therefore means the end of the file. A frame of 70000 bytes starting in
            // an empty buffer is copied as 64000 and then 6000.
            const size_t n = std::min(remaining, kCopyBuffer - fill);
            const ssize_t got = ::pread(m_dataFd, buffer.data() + fill, n, off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = errnoText("task store: compaction failed");
            } else if (got == 0) {
                error = QStringLiteral("task store: compaction failed: end of file inside a live frame");
            } else {
                fill += size_t(got);
                offset += quint64(got);
                remaining -= size_t(got);
                if (fill == kCopyBuffer)
                    flush();
            }
        }
        if (!error.isEmpty())
            break;
    }
    // Writes the last, partly filled buffer; it does nothing if an error came before.
    flush();
    // Closing can still report a write error, so it is checked before the new file may replace the
    // old one.
    if (::close(out) != 0 && error.isEmpty())
        error = errnoText("task store: compaction failed");
    if (error.isEmpty()) {
        ::close(m_dataFd);
        m_dataFd = -1;
        if (::rename(compact.constData(), data.constData()) != 0)
            error = errnoText("task store: compaction failed: cannot replace the data file");
    }
    if (!error.isEmpty()) {
        ::unlink(compact.constData());
        batch.errors << error;
    }
    // The old descriptor was closed before the rename, so the file now under that name is opened,
    // whether the rename worked or not. Its size gives the next write position.
    if (m_dataFd < 0) {
        m_dataFd = ::open(data.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        struct stat st;
        if (m_dataFd < 0 || ::fstat(m_dataFd, &st) != 0) {
            batch.errors << errnoText("task store: cannot reopen the data file after compaction");
            return;
        }
        m_writePos = quint64(st.st_size);
    }
    if (!error.isEmpty())
        return;
    // The new file holds the frames back to back in sorted order, so running sums give their
    // places: lengths 100, 50 and 70 start at 0, 100 and 150.
    quint64 offset = 0;
    for (IndexEntry *f : frames) {
        f->offset = offset;
        offset += f->length;
    }
    m_superseded = 0;
}

} // namespace kivorel::store
