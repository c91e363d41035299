#include "core/images/image_cache.h"

#include "core/images/pixel_pool.h"
#include "core/log/app_logger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

namespace kivorel {

namespace image_cache_detail {

namespace {
// Enough connections to keep a server busy without one manager's per-host limit
// serialising a page of posters.
constexpr int kFetchers = 2;

// Bytes of a JPEG or PNG must end as the format ends: a cut file would still
// decode, the missing part grey, and be kept as if whole.
bool endsWhole(QIODevice *device)
{
    const QByteArray head = device->peek(8);
    const qint64 size = device->size();
    if (size < 16 || !device->seek(size - 12))
        return !head.startsWith("\xff\xd8") && !head.startsWith("\x89PNG");
    const QByteArray tail = device->read(12);
    device->seek(0);
    if (head.startsWith("\xff\xd8"))
        return tail.endsWith("\xff\xd9");
    if (head.startsWith("\x89PNG"))
        return tail.mid(4, 4) == "IEND";
    return true;
}

// The image scaled on decode to cover `shown` (device pixels; empty: its own size).
// Its declared size is checked before any pixels are allocated: a small file can
// declare a picture of gigabytes.
QImage decode(QIODevice *device, QSize shown, int maxSide)
{
    if (!endsWhole(device))
        return {};
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty() || declared.width() > maxSide || declared.height() > maxSide)
        return {};
    QSize target = declared;
    if (!shown.isEmpty()) {
        // The reader scales before it turns the picture.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            shown.transpose();
        const QSize cover = declared.scaled(shown, Qt::KeepAspectRatioByExpanding);
        if (cover.width() < declared.width()) {
            target = cover.expandedTo({1, 1});
            reader.setScaledSize(target);
        }
    }
    // Readers that fill a given image of the right size and format skip allocating one.
    QImage image = PixelPool::instance().take(target, reader.imageFormat());
    if (!reader.read(&image))
        return {};
    return image;
}

// A cached file must still have the size it was written with.
QImage decode(const QString &path, QSize shown, int maxSide, qint64 expectedSize = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || (expectedSize >= 0 && file.size() != expectedSize))
        return {};
    return decode(&file, shown, maxSide);
}

// Written beside and renamed over, so a reader never sees half a file. Not synced:
// a file lost to a crash is only fetched again (its size no longer matches its row).
bool writeFile(const QString &path, const QByteArray &bytes)
{
    const QString part = path + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool written = out.write(bytes) == bytes.size();
    out.close();
    written = written && out.error() == QFileDevice::NoError;
    if (written && ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    QFile::remove(part);
    return false;
}

// Seconds from "Cache-Control: max-age=N", if any.
std::optional<qint64> maxAge(const QByteArray &cacheControl)
{
    static const QRegularExpression re(QStringLiteral("max-age=(\\d+)"));
    const auto m = re.match(QString::fromLatin1(cacheControl));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}
} // namespace

struct Fetched {
    QString address;
    QImage image;
    QString error;
    QString file;
    qint64 size = 0;
    qint64 expiry = 0;
    bool stored = false;
};

struct Job {
    QString address;
    QString path;
    QString file;
    QSize shown;
};

// Downloads on its own thread with its own network manager, then writes the file
// and decodes it there, so the event loop only receives finished images.
//
// A server that accepts and then says nothing would hold its connections for
// ever: a transfer quiet for the time-out fails, and one quiet for the stall time
// gives its connection up when another request waits for one.
class Fetcher : public QObject {
public:
    struct Limits {
        int maxSide;
        qint64 defaultLifetimeSecs;
        int transferTimeoutMs;
        int stallMs;
    };

    explicit Fetcher(ImageCache *cache, std::function<void(ImageCache *, Fetched &&)> deliver, Limits limits)
        : m_cache(cache), m_deliver(std::move(deliver)), m_limits(limits)
    {
        m_check.setInterval(std::clamp(std::min(m_limits.stallMs, m_limits.transferTimeoutMs) / 4, 20, 1000));
        connect(&m_check, &QTimer::timeout, this, &Fetcher::check);
    }

    ~Fetcher() override
    {
        // Replies die with the manager and may still signal while it goes.
        if (m_net)
            for (auto *reply : m_net->findChildren<QNetworkReply *>())
                reply->disconnect(this);
        m_net.reset();
    }

    void get(Job job)
    {
        m_queue.push_back(std::move(job));
        pump();
    }

private:
    // A manager opens at most this many connections to one host; counting every
    // transfer of this fetcher against it keeps a stalled host from hiding the
    // queue from the others.
    static constexpr int kConnections = 6;

    struct Active {
        QNetworkReply *reply;
        QString address;
        QElapsedTimer quiet;
    };

    void pump()
    {
        while (!m_queue.empty() && (int(m_active.size()) < kConnections || dropStalled())) {
            Job job = std::move(m_queue.front());
            m_queue.pop_front();
            start(std::move(job));
        }
        if (m_active.empty() && m_queue.empty())
            m_check.stop();
        else if (!m_check.isActive())
            m_check.start();
    }

    void check()
    {
        for (size_t i = 0; i < m_active.size();) {
            if (m_active[i].quiet.elapsed() >= m_limits.transferTimeoutMs)
                fail(m_active[i].reply, QStringLiteral("image download timed out"));
            else
                ++i;
        }
        pump();
    }

    // Frees the connection of the transfer quiet for longest, once past the stall time.
    bool dropStalled()
    {
        const auto worst = std::max_element(m_active.begin(), m_active.end(), [](const Active &a, const Active &b) {
            return a.quiet.elapsed() < b.quiet.elapsed();
        });
        if (worst == m_active.end() || worst->quiet.elapsed() < m_limits.stallMs)
            return false;
        fail(worst->reply, QStringLiteral("image download stalled"));
        return true;
    }

    std::vector<Active>::iterator find(QNetworkReply *reply)
    {
        return std::find_if(m_active.begin(), m_active.end(), [reply](const Active &a) { return a.reply == reply; });
    }

    void fail(QNetworkReply *reply, const QString &error)
    {
        const auto it = find(reply);
        if (it == m_active.end())
            return;
        Fetched out;
        out.address = it->address;
        out.error = error;
        m_active.erase(it);
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        m_deliver(m_cache, std::move(out));
    }

    void start(Job job)
    {
        if (!m_net)
            m_net = std::make_unique<QNetworkAccessManager>();
        QNetworkRequest req{QUrl(job.address)};
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        req.setTransferTimeout(0); // measured here, with the stall
        auto *reply = m_net->get(req);
        m_active.push_back({reply, job.address, {}});
        m_active.back().quiet.start();
        const auto heard = [this, reply] {
            if (const auto it = find(reply); it != m_active.end())
                it->quiet.restart();
        };
        connect(reply, &QNetworkReply::metaDataChanged, this, heard);
        connect(reply, &QNetworkReply::downloadProgress, this, heard);
        connect(reply, &QNetworkReply::finished, this, [this, reply, job = std::move(job)] {
            const auto it = find(reply);
            if (it == m_active.end())
                return;
            m_active.erase(it);
            reply->deleteLater();
            finished(reply, job);
            pump();
        });
    }

    void finished(QNetworkReply *reply, const Job &job)
    {
        Fetched out;
        out.address = job.address;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            out.error = QStringLiteral("image download failed");
        } else {
            const QByteArray bytes = reply->readAll();
            const qint64 lifetime = maxAge(reply->rawHeader("Cache-Control")).value_or(m_limits.defaultLifetimeSecs);
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            out.image = decode(&buffer, job.shown, m_limits.maxSide);
            if (out.image.isNull()) {
                out.error = QStringLiteral("cannot decode the image");
            } else {
                // Only what decodes is kept.
                out.stored = writeFile(job.path, bytes);
                if (!out.stored)
                    AppLogger::instance().log(QStringLiteral("image cache: cannot write a file"));
                out.file = job.file;
                out.size = bytes.size();
                out.expiry = QDateTime::currentSecsSinceEpoch() + lifetime;
            }
        }
        m_deliver(m_cache, std::move(out));
    }

    ImageCache *m_cache;
    std::function<void(ImageCache *, Fetched &&)> m_deliver;
    const Limits m_limits;
    std::unique_ptr<QNetworkAccessManager> m_net;
    std::deque<Job> m_queue;
    std::vector<Active> m_active;
    QTimer m_check{this};
};

} // namespace image_cache_detail

using namespace image_cache_detail;

ImageCache::ImageCache(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_index(m_options.folder, m_options.maxBytes)
{
    m_decoders.setMaxThreadCount(QThread::idealThreadCount());
}

ImageCache::~ImageCache()
{
    for (auto &f : m_fetchers) {
        QMetaObject::invokeMethod(
            f.fetcher, [fetcher = f.fetcher] { delete fetcher; }, Qt::BlockingQueuedConnection);
        f.thread->quit();
        f.thread->wait();
        delete f.thread;
    }
    m_decoders.clear();
    m_decoders.waitForDone();
    // m_index goes last: it writes its queued rows and closes.
}

ImageCache &ImageCache::instance()
{
    static ImageCache *cache = [] {
        auto *c = new ImageCache(
            {.folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images")});
        // It lives until the process ends; its last rows are written before that.
        if (auto *app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, c, [c] { c->m_index.flush(); });
        return c;
    }();
    return *cache;
}

QString ImageCache::fileFor(const QUrl &url)
{
    // Named by a hash of the address: nothing of the address reaches the path.
    const auto hash = QCryptographicHash::hash(url.toString().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash) + QStringLiteral(".img");
}

void ImageCache::request(const QUrl &url, QObject *context, Done done, QSize shown)
{
    const QString address = url.toString();
    auto &waiters = m_waiting[address];
    waiters.push_back({context, context != nullptr, std::move(done), shown});
    if (waiters.size() > 1)
        return; // already on its way

    if (!url.isValid() || url.scheme().isEmpty()) {
        finish(address, {}, QStringLiteral("not an image address"));
        return;
    }
    if (url.isLocalFile() || url.scheme() == QLatin1String("qrc")) {
        decodeFile(address, url.isLocalFile() ? url.toLocalFile() : QLatin1Char(':') + url.path());
        return;
    }
    if (const ImageCacheIndex::Entry *row = m_index.find(address)) {
        if (row->expiry > QDateTime::currentSecsSinceEpoch()) {
            const QString path = QDir(m_options.folder).filePath(row->file);
            const qint64 size = row->size;
            m_index.touch(address);
            // A missing or damaged file shows up as a failed decode.
            decodeFile(address, path, size);
            return;
        }
        m_index.remove(address);
    }
    fetch(address);
}

QSize ImageCache::shownFor(const QString &address) const
{
    // Views that ask for an address already on its way share the first one's image.
    const auto it = m_waiting.find(address);
    return it == m_waiting.end() || it->isEmpty() ? QSize() : it->first().shown;
}

void ImageCache::decodeFile(const QString &address, const QString &path, qint64 cachedSize)
{
    m_decoders.start([this, address, path, cachedSize, shown = shownFor(address), maxSide = m_options.maxSide] {
        Decoded out{address, decode(path, shown, maxSide, cachedSize), cachedSize >= 0};
        QMutexLocker lock(&m_decodedLock);
        m_decoded.push_back(std::move(out));
        // One wake-up for however many finish before the event loop gets to them.
        if (m_decoded.size() == 1)
            QMetaObject::invokeMethod(this, &ImageCache::takeDecoded, Qt::QueuedConnection);
    });
}

void ImageCache::takeDecoded()
{
    std::vector<Decoded> done;
    {
        QMutexLocker lock(&m_decodedLock);
        done.swap(m_decoded);
    }
    for (auto &d : done) {
        if (d.image.isNull() && d.fromCache) {
            // Damaged on disk: forget it and fetch it again.
            m_index.remove(d.address);
            fetch(d.address);
            continue;
        }
        finish(d.address, d.image, d.image.isNull() ? QStringLiteral("cannot decode the image") : QString());
    }
}

void ImageCache::fetch(const QString &address)
{
    ++m_networkRequests;
    if (m_fetchers.empty()) {
        for (int i = 0; i < kFetchers; ++i) {
            auto *thread = new QThread;
            thread->setObjectName(QStringLiteral("image fetcher"));
            auto *fetcher = new Fetcher(this,
                                        [](ImageCache *cache, Fetched &&result) {
                                            QMetaObject::invokeMethod(
                                                cache,
                                                [cache, r = std::move(result)]() mutable {
                                                    cache->fetched(std::move(r));
                                                },
                                                Qt::QueuedConnection);
                                        },
                                        {m_options.maxSide, m_options.defaultLifetimeSecs, m_options.transferTimeoutMs,
                                         m_options.stallMs});
            fetcher->moveToThread(thread);
            thread->start();
            m_fetchers.push_back({thread, fetcher});
        }
    }
    auto *fetcher = m_fetchers[m_nextFetcher++ % m_fetchers.size()].fetcher;
    const QString file = fileFor(QUrl(address));
    const QString path = QDir(m_options.folder).filePath(file);
    QMetaObject::invokeMethod(
        fetcher,
        [fetcher, job = Job{address, path, file, shownFor(address)}]() mutable { fetcher->get(std::move(job)); },
        Qt::QueuedConnection);
}

void ImageCache::fetched(Fetched &&result)
{
    if (result.stored)
        m_index.put(result.address, result.file, result.size, result.expiry);
    finish(result.address, result.image, result.error);
}

void ImageCache::finish(const QString &address, const QImage &image, const QString &error)
{
    const auto waiters = m_waiting.take(address);
    for (const auto &w : waiters)
        if (!w.hasContext || w.context)
            w.done(image, error);
}

} // namespace kivorel
