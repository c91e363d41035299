#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include "core/images/image_cache_index.h"

#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace kivorel {

namespace image_cache_detail {
class Fetcher;
struct Fetched;
} // namespace image_cache_detail

// The one cache of network images: files on disk, one SQLite row per file
// (address, file, size, last use, expiry). A request looks in the cache first,
// decodes off the event loop, and fetches once however many views ask for the
// same address. Disk use is kept under a bound by dropping the least recently
// used files; a cached file that no longer decodes is fetched again.
//
// The rows are read once into memory when the cache opens; changes to them are
// written by a worker thread, one transaction per burst. Downloads run on a few
// fetcher threads, each with its own network manager, which also write the file
// and decode it; cached files are decoded on a thread pool.
class ImageCache : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QImage &image, const QString &error)>;

    struct Options {
        QString folder; // files and index.sqlite
        qint64 maxBytes = 200ll << 20; // bound on the files' total size
        qint64 defaultLifetimeSecs = 30ll * 24 * 3600;
        int maxSide = 4096; // larger pictures are refused, not decoded
        int transferTimeoutMs = 30000; // a download quiet this long fails
        int stallMs = 3000; // one quiet this long yields its connection to a waiting one
    };

    explicit ImageCache(Options options, QObject *parent = nullptr);
    ~ImageCache() override;

    // The process-wide cache under the user's cache folder.
    static ImageCache &instance();

    // Calls done on this object's thread once the image is there (or failed). When
    // context dies first, done is not called. A larger image is scaled on decode
    // to cover `shown` (device pixels); an empty size keeps its own.
    void request(const QUrl &url, QObject *context, Done done, QSize shown = {});

    // Introspection for tests and benchmarks.
    int networkRequests() const { return m_networkRequests; }
    qint64 diskBytes() const { return m_index.totalBytes(); }
    bool isCached(const QUrl &url) const { return m_index.contains(url.toString()); }
    static QString fileFor(const QUrl &url);

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        Done done;
        QSize shown;
    };
    struct Decoded {
        QString address;
        QImage image;
        bool fromCache = false;
    };

    void fetch(const QString &address);
    QSize shownFor(const QString &address) const;
    void fetched(image_cache_detail::Fetched &&result);
    // cachedSize: the size of a cached file, or -1 for a file not in the cache.
    void decodeFile(const QString &address, const QString &path, qint64 cachedSize = -1);
    void takeDecoded();
    void finish(const QString &address, const QImage &image, const QString &error);

    Options m_options;
    ImageCacheIndex m_index;
    QHash<QString, QList<Waiter>> m_waiting; // address -> views waiting for it
    int m_networkRequests = 0;

    struct FetcherThread {
        QThread *thread = nullptr;
        image_cache_detail::Fetcher *fetcher = nullptr;
    };
    std::vector<FetcherThread> m_fetchers;
    size_t m_nextFetcher = 0;

    QThreadPool m_decoders;
    QMutex m_decodedLock;
    std::vector<Decoded> m_decoded; // finished decodes waiting for the event loop
};

} // namespace kivorel
