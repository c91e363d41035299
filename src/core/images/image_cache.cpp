#include "images/image_cache.h"

#include "log/app_logger.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace kivorel {

namespace {
std::atomic<int> g_connections{0};

QImage decode(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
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

ImageCache::ImageCache(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)),
      m_connection(QStringLiteral("kivorel_image_cache_%1").arg(++g_connections))
{
    QDir().mkpath(m_options.folder);
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(QDir(m_options.folder).filePath(QStringLiteral("index.sqlite")));
    if (!db.open()) {
        AppLogger::instance().log(QStringLiteral("image cache: cannot open its index: ") + db.lastError().text());
        return;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // A lost last write costs a download, not data: no sync per insert.
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS images (address TEXT PRIMARY KEY, file TEXT NOT NULL, "
                          "size INTEGER NOT NULL, last_use INTEGER NOT NULL, expiry INTEGER NOT NULL)"));
    q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS images_last_use ON images(last_use)"));
    q.exec(QStringLiteral("SELECT MAX(last_use) FROM images"));
    if (q.next())
        m_lastStamp = q.value(0).toLongLong();
}

ImageCache::~ImageCache()
{
    *m_alive = false;
    {
        auto db = QSqlDatabase::database(m_connection, false);
        if (m_inTransaction)
            db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

ImageCache &ImageCache::instance()
{
    static ImageCache *cache = new ImageCache(
        {.folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images")});
    return *cache;
}

qint64 ImageCache::stamp()
{
    // Strictly increasing, so the order of uses is exact even within one millisecond.
    m_lastStamp = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastStamp + 1);
    return m_lastStamp;
}

QString ImageCache::fileFor(const QUrl &url)
{
    // Named by a hash of the address: nothing of the address reaches the path.
    const auto hash = QCryptographicHash::hash(url.toString().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash) + QStringLiteral(".img");
}

std::optional<ImageCache::Row> ImageCache::lookup(const QString &address)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("SELECT file, size, expiry FROM images WHERE address = ?"));
    q.addBindValue(address);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return Row{q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong()};
}

void ImageCache::touch(const QString &address)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("UPDATE images SET last_use = ? WHERE address = ?"));
    q.addBindValue(stamp());
    q.addBindValue(address);
    q.exec();
}

void ImageCache::remove(const QString &address)
{
    if (auto row = lookup(address))
        QFile::remove(QDir(m_options.folder).filePath(row->file));
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.prepare(QStringLiteral("DELETE FROM images WHERE address = ?"));
    q.addBindValue(address);
    q.exec();
}

bool ImageCache::isCached(const QUrl &url) { return lookup(url.toString()).has_value(); }

qint64 ImageCache::diskBytes()
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.exec(QStringLiteral("SELECT COALESCE(SUM(size), 0) FROM images"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void ImageCache::request(const QUrl &url, QObject *context, Done done)
{
    const QString address = url.toString();
    auto &waiters = m_waiting[address];
    waiters.push_back({context, context != nullptr, std::move(done)});
    if (waiters.size() > 1)
        return; // already on its way

    if (!url.isValid() || url.scheme().isEmpty()) {
        finish(address, {}, QStringLiteral("not an image address"));
        return;
    }
    if (url.isLocalFile() || url.scheme() == QLatin1String("qrc")) {
        decodeFile(address, url.isLocalFile() ? url.toLocalFile() : QLatin1Char(':') + url.path(), false);
        return;
    }
    if (const auto row = lookup(address)) {
        const QString path = QDir(m_options.folder).filePath(row->file);
        if (row->expiry > QDateTime::currentSecsSinceEpoch() && QFile::exists(path)) {
            touch(address);
            decodeFile(address, path, true);
            return;
        }
        remove(address);
    }
    fetch(address);
}

void ImageCache::decodeFile(const QString &address, const QString &path, bool fromCache)
{
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, address, fromCache] {
        watcher->deleteLater();
        const QImage image = watcher->result();
        if (image.isNull() && fromCache) {
            // Damaged on disk: forget it and fetch it again.
            remove(address);
            fetch(address);
            return;
        }
        finish(address, image, image.isNull() ? QStringLiteral("cannot decode the image") : QString());
    });
    watcher->setFuture(QtConcurrent::run(&decode, path));
}

void ImageCache::fetch(const QString &address)
{
    ++m_networkRequests;
    QNetworkRequest req{QUrl(address)};
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    auto *reply = m_net.get(req);
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            finish(address, {}, QStringLiteral("image download failed"));
            return;
        }
        const QByteArray bytes = reply->readAll();
        const qint64 lifetime =
            maxAge(reply->rawHeader("Cache-Control")).value_or(m_options.defaultLifetimeSecs);
        store(address, bytes, lifetime);
        const QString path = QDir(m_options.folder).filePath(fileFor(QUrl(address)));
        decodeFile(address, path, false);
    });
}

void ImageCache::store(const QString &address, const QByteArray &bytes, qint64 lifetimeSecs)
{
    const QString file = fileFor(QUrl(address));
    QSaveFile out(QDir(m_options.folder).filePath(file));
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        AppLogger::instance().log(QStringLiteral("image cache: cannot write a file"));
        return;
    }
    // Inserts of one burst of downloads share a transaction, committed once the
    // event loop is free again.
    auto db = QSqlDatabase::database(m_connection);
    if (!m_inTransaction && db.transaction()) {
        m_inTransaction = true;
        QTimer::singleShot(0, this, [this] {
            QSqlDatabase::database(m_connection).commit();
            m_inTransaction = false;
        });
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO images (address, file, size, last_use, expiry) "
                             "VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(address);
    q.addBindValue(file);
    q.addBindValue(qint64(bytes.size()));
    q.addBindValue(stamp());
    q.addBindValue(QDateTime::currentSecsSinceEpoch() + lifetimeSecs);
    q.exec();
    evict();
}

void ImageCache::evict()
{
    qint64 total = diskBytes();
    if (total <= m_options.maxBytes)
        return;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    q.exec(QStringLiteral("SELECT address, file, size FROM images ORDER BY last_use ASC"));
    QStringList drop;
    while (total > m_options.maxBytes && q.next()) {
        drop << q.value(0).toString();
        QFile::remove(QDir(m_options.folder).filePath(q.value(1).toString()));
        total -= q.value(2).toLongLong();
    }
    q.finish();
    QSqlQuery del(QSqlDatabase::database(m_connection));
    del.prepare(QStringLiteral("DELETE FROM images WHERE address = ?"));
    for (const auto &a : drop) {
        del.addBindValue(a);
        del.exec();
    }
}

void ImageCache::finish(const QString &address, const QImage &image, const QString &error)
{
    const auto waiters = m_waiting.take(address);
    for (const auto &w : waiters)
        if (!w.hasContext || w.context)
            w.done(image, error);
}

} // namespace kivorel
