#pragma once

#include "data/models/record_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

class DownloadTask;

// One card of the downloads screen.
struct DownloadRow {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString fileName MEMBER fileName)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString sizeText MEMBER sizeText)
    Q_PROPERTY(QString speed MEMBER speed)
    Q_PROPERTY(QString remaining MEMBER remaining)
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(QString percent MEMBER percent)
    Q_PROPERTY(bool finished MEMBER finished)
    Q_PROPERTY(bool paused MEMBER paused)
    Q_PROPERTY(bool failed MEMBER failed)
    Q_PROPERTY(QString failure MEMBER failure)
public:
    QString url;
    QString fileName;
    QString imageUrl;
    QString sizeText;
    QString speed;
    QString remaining;
    double progress = 0;
    QString percent;
    bool finished = false;
    bool paused = false;
    // A transfer that ended in an error: the card says so, with the reason, and offers
    // a retry that continues from the bytes on disk.
    bool failed = false;
    QString failure;
    bool operator==(const DownloadRow &) const = default;
};

// The downloads screen: the manager's tasks, searched and filtered, refreshed
// every second in place.
class DownloadStatusController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *tasks READ tasks CONSTANT)
    Q_PROPERTY(QStringList filterOptions READ filterOptions CONSTANT)
    Q_PROPERTY(int selectedFilter READ selectedFilter NOTIFY filterChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filterChanged)
    Q_PROPERTY(bool inAppDownloader READ inAppDownloader NOTIFY inAppDownloaderChanged)

public:
    enum Filter { All, Downloaded, Paused, Downloading };

    explicit DownloadStatusController(QObject *parent = nullptr);

    QObject *tasks() { return &m_rows; }
    const RecordListModel<DownloadRow> &rows() const { return m_rows; }
    QStringList filterOptions() const;
    int selectedFilter() const { return m_filter; }
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    bool inAppDownloader() const;

    // The page's first load and the one-second refresh start here.
    Q_INVOKABLE void open();
    Q_INVOKABLE void selectFilter(int index);
    Q_INVOKABLE void togglePause(const QString &url);
    Q_INVOKABLE void deleteTask(const QString &url);
    Q_INVOKABLE void deleteAll();
    Q_INVOKABLE void toggleInAppDownloader();
    Q_INVOKABLE void openFile(const QString &url);
    Q_INVOKABLE void refresh();

    static QString formatBytes(qint64 bytes);
    // Whether a task in this state shows under the filter.
    static bool passes(int filter, bool finished, bool paused, bool failed);
    static bool matchesSearch(const QString &fileName, const QString &search);
    static DownloadRow rowOf(const DownloadTask &task);
    // Video, audio, caption and archive files open in their application; others show their folder.
    static bool opensDirectly(const QString &path);

signals:
    void filterChanged();
    void inAppDownloaderChanged();

private:
    RecordListModel<DownloadRow> m_rows;
    QTimer m_tick;
    int m_filter = All;
    QString m_search;
    bool m_opened = false;
};

} // namespace kivorel
