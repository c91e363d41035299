/*
 * Keeps the image cache's rows in memory and copies puts, touches and removals to SQLite from a
 * worker thread. Opening blocks until the writer has read the table; after that, lookups and
 * evictions work on the in-memory hash and the map ordered by last use, and changes go to the
 * writer as small operations to replay. Those two structures have no lock, so calls that change
 * one index must not overlap. Only the queue of operations is shared between the threads, under
 * the writer's mutex. Closing runs on the writer's thread before that thread stops, so operations
 * still queued are handled first.
 */
#include "core/images/image_cache_index.h"

#include "core/log/app_logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace kivorel {

namespace image_cache_detail {

namespace {
// Qt keeps connections in a process-wide table by name, and adding a name twice replaces the
// first. The counter gives each writer its own: two caches get suffixes 1 and 2.
std::atomic<int> g_connections{0};
} // namespace

// One change to replay on the table. Put uses all the fields, Touch only the address and last use,
// Drop only the address.
struct IndexOp {
    enum Kind { Put, Touch, Drop } kind;
    QString address;
    QString file;
    qint64 size = 0;
    qint64 lastUse = 0;
    qint64 expiry = 0;
};

struct IndexRow {
    QString address;
    QString file;
    qint64 size = 0;
    qint64 lastUse = 0;
    qint64 expiry = 0;
};

// Owns the SQLite connection on its own thread. Changes queue up and are written
// together a moment after the first of a burst.
class IndexWriter : public QObject {
public:
    explicit IndexWriter(QString folder)
        : m_folder(std::move(folder)), m_connection(QStringLiteral("kivorel_image_cache_%1").arg(++g_connections))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &IndexWriter::write);
    }

    std::vector<IndexRow> open()
    {
        std::vector<IndexRow> rows;
        // Qt ties a connection to the thread that created it, so this runs on the writer's thread,
        // as do write() and close().
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(QDir(m_folder).filePath(QStringLiteral("index.sqlite")));
        if (!db.open()) {
            AppLogger::instance().log(QStringLiteral("image cache: cannot open its index: ") + db.lastError().text());
            // With no rows and a closed connection the cache still works from memory; write() then
            // discards what it takes.
            return rows;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // A lost last write costs a download, not data: no sync per commit.
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS images (address TEXT PRIMARY KEY, file TEXT NOT NULL, "
                              "size INTEGER NOT NULL, last_use INTEGER NOT NULL, expiry INTEGER NOT NULL)"));
        q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS images_last_use ON images(last_use)"));
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT address, file, size, last_use, expiry FROM images"));
        QSet<QString> known;
        while (q.next()) {
            rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(),
                            q.value(3).toLongLong(), q.value(4).toLongLong()});
            known.insert(rows.back().file);
        }
        // Files without a row (their row lost to a crash, or half written) count against
        // no bound: they go, once the cache is serving.
        QMetaObject::invokeMethod(
            this,
            [this, known = std::move(known), before = QDateTime::currentDateTime().addSecs(-60)] {
                sweep(known, before);
            },
            Qt::QueuedConnection);
        return rows;
    }

    // Any thread: writes what is queued now.
    void flush()
    {
        QMetaObject::invokeMethod(
            this, [this] { write(); }, Qt::BlockingQueuedConnection);
    }

    // Any thread.
    void queue(IndexOp op)
    {
        QMutexLocker lock(&m_lock);
        m_ops.push_back(std::move(op));
        // A start of the timer is already on its way, so later changes of a burst join the first
        // one's batch.
        if (m_scheduled)
            return;
        m_scheduled = true;
        // A QTimer may only be started from its own thread, and callers are usually on another, so
        // the start is posted.
        QMetaObject::invokeMethod(
            this, [this] { m_timer.start(); }, Qt::QueuedConnection);
    }

    // On the writer's thread, last: writes what is queued and closes.
    void close()
    {
        m_timer.stop();
        write();
        // Qt wants no query or handle on the connection left when it is removed; write()'s are
        // gone once it returns.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

private:
    void sweep(const QSet<QString> &known, const QDateTime &before)
    {
        // Only files from well before the index's opening: newer ones may be downloads
        // whose rows are on their way.
        const QDir dir(m_folder);
        // With the index opened at 12:00:00, an unknown file from 11:58 goes, while one from
        // 11:59:30 stays until a later opening.
        for (const auto &info : dir.entryInfoList({QStringLiteral("*.img"), QStringLiteral("*.part")}, QDir::Files))
            if (!known.contains(info.fileName()) && info.lastModified() < before)
                QFile::remove(info.absoluteFilePath());
    }

    void write()
    {
        std::vector<IndexOp> ops;
        {
            QMutexLocker lock(&m_lock);
            ops.swap(m_ops);
            // Cleared under the same lock as the swap: a change queued from here on misses this
            // batch but schedules the next.
            m_scheduled = false;
        }
        auto db = QSqlDatabase::database(m_connection, false);
        if (ops.empty() || !db.isOpen())
            return;
        db.transaction();
        QSqlQuery put(db), touch(db), drop(db);
        put.prepare(QStringLiteral("INSERT OR REPLACE INTO images (address, file, size, last_use, expiry) "
                                   "VALUES (?, ?, ?, ?, ?)"));
        touch.prepare(QStringLiteral("UPDATE images SET last_use = ? WHERE address = ?"));
        drop.prepare(QStringLiteral("DELETE FROM images WHERE address = ?"));
        // Replayed in queue order, which matters: replacing a row queues Drop and then Put for the
        // same address, and the reverse would delete the new row.
        for (const auto &op : ops) {
            switch (op.kind) {
            case IndexOp::Put:
                put.addBindValue(op.address);
                put.addBindValue(op.file);
                put.addBindValue(op.size);
                put.addBindValue(op.lastUse);
                put.addBindValue(op.expiry);
                put.exec();
                break;
            case IndexOp::Touch:
                // Values bind by position, so the stamp comes before the address, as in the
                // UPDATE.
                touch.addBindValue(op.lastUse);
                touch.addBindValue(op.address);
                touch.exec();
                break;
            case IndexOp::Drop:
                drop.addBindValue(op.address);
                drop.exec();
                break;
            }
        }
        if (!db.commit())
            AppLogger::instance().log(QStringLiteral("image cache: cannot write its index: ") + db.lastError().text());
    }

    QString m_folder;
    QString m_connection;
    // A child of the writer, so moveToThread takes it along.
    QTimer m_timer{this};
    QMutex m_lock;
    std::vector<IndexOp> m_ops;
    bool m_scheduled = false;
};

} // namespace image_cache_detail

using namespace image_cache_detail;

ImageCacheIndex::ImageCacheIndex(QString folder, qint64 maxBytes) : m_folder(std::move(folder)), m_maxBytes(maxBytes)
{
    // SQLite creates a missing database file but not its folder, so this comes before the writer
    // opens it.
    QDir().mkpath(m_folder);
    m_writerThread = new QThread;
    m_writerThread->setObjectName(QStringLiteral("image cache index"));
    m_writer = new IndexWriter(m_folder);
    m_writer->moveToThread(m_writerThread);
    m_writerThread->start();
    std::vector<IndexRow> rows;
    // Blocking makes it sound to capture the local rows by reference, and means they are complete
    // when the loop below reads them.
    QMetaObject::invokeMethod(
        m_writer, [&] { rows = m_writer->open(); }, Qt::BlockingQueuedConnection);
    m_rows.reserve(qsizetype(rows.size()));
    for (auto &r : rows) {
        m_totalBytes += r.size;
        // New stamps continue above the stored ones even if the clock has been set back since.
        m_lastStamp = std::max(m_lastStamp, r.lastUse);
        // Stamps are unique when written by one cache; keep them so if an older
        // index has equal ones.
        while (m_byUse.count(r.lastUse))
            ++r.lastUse;
        // The map holds one address per stamp, so a row losing a clash could never be found by
        // eviction. Two rows stamped 1000 become 1000 and 1001.
        m_byUse.emplace(r.lastUse, r.address);
        m_rows.insert(r.address, {r.file, r.size, r.lastUse, r.expiry});
    }
}

ImageCacheIndex::~ImageCacheIndex()
{
    // The writer is deleted on its own thread because its timer lives there. Only then is the
    // event loop told to quit, as this call needs it running.
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer] {
            writer->close();
            delete writer;
        },
        Qt::BlockingQueuedConnection);
    m_writerThread->quit();
    m_writerThread->wait();
    delete m_writerThread;
}

const ImageCacheIndex::Entry *ImageCacheIndex::find(const QString &address) const
{
    const auto it = m_rows.constFind(address);
    return it == m_rows.cend() ? nullptr : &it.value();
}

// If the last stamp is 5000 and the clock reads 5000, or was set back to 4000, the result is 5001.
qint64 ImageCacheIndex::stamp()
{
    // Strictly increasing, so the order of uses is exact even within one millisecond.
    m_lastStamp = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastStamp + 1);
    return m_lastStamp;
}

void ImageCacheIndex::touch(const QString &address)
{
    const auto it = m_rows.find(address);
    if (it == m_rows.end())
        return;
    Entry &entry = *it;
    // The old stamp is the map's key, so it must be erased before the entry gets its new one.
    m_byUse.erase(entry.lastUse);
    entry.lastUse = stamp();
    m_byUse.emplace(entry.lastUse, address);
    m_writer->queue({IndexOp::Touch, address, {}, 0, entry.lastUse, 0});
}

void ImageCacheIndex::put(const QString &address, const QString &file, qint64 size, qint64 expiry)
{
    remove(address, true); // the row of an older copy, if any; the file is the new one
    Entry entry{file, size, stamp(), expiry};
    m_byUse.emplace(entry.lastUse, address);
    m_totalBytes += entry.size;
    // Queued before the entry is moved into the hash, which would leave its file name empty.
    m_writer->queue({IndexOp::Put, address, entry.file, entry.size, entry.lastUse, entry.expiry});
    m_rows.insert(address, std::move(entry));
    evict();
}

void ImageCacheIndex::remove(const QString &address, bool keepFile)
{
    const auto it = m_rows.find(address);
    if (it == m_rows.end())
        return;
    // The file name and stamp are read through the iterator, so the row itself is erased last.
    if (!keepFile)
        QFile::remove(QDir(m_folder).filePath(it->file));
    m_byUse.erase(it->lastUse);
    m_totalBytes -= it->size;
    m_rows.erase(it);
    m_writer->queue({IndexOp::Drop, address, {}, 0, 0, 0});
}

// With a bound of 100, an old row of 60 and a new one of 70, the old one goes and 70 remains. The
// newest row has the highest stamp and goes last, but a file larger than the bound by itself is
// dropped too, after all the others.
void ImageCacheIndex::evict()
{
    while (m_totalBytes > m_maxBytes && !m_byUse.empty()) {
        // A copy: remove() erases the node that holds the address.
        const QString oldest = m_byUse.begin()->second;
        remove(oldest);
    }
}

void ImageCacheIndex::flush() { m_writer->flush(); }

} // namespace kivorel
