#pragma once

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace kivorel {

// The one cache of network images: files on disk, one SQLite row per file
// (address, file, size, last use, expiry). A request looks in the cache first,
// decodes off the event loop, and fetches once however many views ask for the
// same address. Disk use is kept under a bound by dropping the least recently
// used files; a cached file that no longer decodes is fetched again.
class ImageCache : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QImage &image, const QString &error)>;

    struct Options {
        QString folder;                 // files and index.sqlite
        qint64 maxBytes = 200ll << 20;  // bound on the files' total size
        qint64 defaultLifetimeSecs = 30ll * 24 * 3600;
    };

    explicit ImageCache(Options options, QObject *parent = nullptr);
    ~ImageCache() override;

    // The process-wide cache under the user's cache folder.
    static ImageCache &instance();

    // Calls done on this object's thread once the image is there (or failed). When
    // context dies first, done is not called.
    void request(const QUrl &url, QObject *context, Done done);

    // Introspection for tests and benchmarks.
    int networkRequests() const { return m_networkRequests; }
    qint64 diskBytes();
    bool isCached(const QUrl &url);
    QString fileFor(const QUrl &url);
    QNetworkAccessManager &network() { return m_net; }

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        Done done;
    };
    struct Row {
        QString file;
        qint64 size = 0;
        qint64 expiry = 0;
    };

    std::optional<Row> lookup(const QString &address);
    void touch(const QString &address);
    void remove(const QString &address);
    void store(const QString &address, const QByteArray &bytes, qint64 lifetimeSecs);
    void evict();
    void fetch(const QString &address);
    void decodeFile(const QString &address, const QString &path, bool fromCache);
    void finish(const QString &address, const QImage &image, const QString &error);
    qint64 stamp();

    Options m_options;
    QString m_connection;
    QNetworkAccessManager m_net;
    QHash<QString, QList<Waiter>> m_waiting; // address -> views waiting for it
    int m_networkRequests = 0;
    qint64 m_lastStamp = 0;
    bool m_inTransaction = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kivorel
