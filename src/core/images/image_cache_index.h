#pragma once

#include <QHash>
#include <QString>

#include <map>

class QThread;

namespace kivorel {

namespace image_cache_detail {
class IndexWriter;
} // namespace image_cache_detail

// The image cache's rows, one per cached file (address, file, size, last use,
// expiry), and the order of their last use, oldest first, that eviction drops
// from. The rows are read once from index.sqlite in `folder` when it opens;
// changes are written by a worker thread, one transaction per burst.
class ImageCacheIndex {
public:
    struct Entry {
        QString file;
        qint64 size = 0;
        qint64 lastUse = 0;
        qint64 expiry = 0;
    };

    // Makes the folder and reads the rows.
    ImageCacheIndex(QString folder, qint64 maxBytes);
    // Writes what is queued, then closes.
    ~ImageCacheIndex();
    ImageCacheIndex(const ImageCacheIndex &) = delete;
    ImageCacheIndex &operator=(const ImageCacheIndex &) = delete;

    // The row of the address, or null; valid until the next change.
    const Entry *find(const QString &address) const;
    bool contains(const QString &address) const { return m_rows.contains(address); }
    // The files' total size.
    qint64 totalBytes() const { return m_totalBytes; }

    // Marks the row as used now.
    void touch(const QString &address);
    // The row of a file just written, in place of any older row of the address
    // (whose file it replaced); then the least recently used rows and their
    // files go until the files fit the bound.
    void put(const QString &address, const QString &file, qint64 size, qint64 expiry);
    // Drops the row and, unless keepFile, its file.
    void remove(const QString &address, bool keepFile = false);
    // Writes what is queued now; not from the writer's thread.
    void flush();

private:
    void evict();
    qint64 stamp();

    const QString m_folder;
    const qint64 m_maxBytes;
    QHash<QString, Entry> m_rows; // address -> row, mirrors the table
    std::map<qint64, QString> m_byUse; // last use -> address, oldest first
    qint64 m_totalBytes = 0;
    qint64 m_lastStamp = 0;

    image_cache_detail::IndexWriter *m_writer = nullptr; // lives on m_writerThread
    QThread *m_writerThread = nullptr;
};

} // namespace kivorel
