#pragma once

#include "playback/store/download_task_model.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kivorel {

// One resumable HTTP transfer into one file. The file always holds the first bytes
// of the remote file; its length is where the next transfer starts. One transfer
// writes the file at a time.
class DownloadTask : public QObject {
    Q_OBJECT
public:
    enum class Status { Running, Paused, Finished, Failed };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    DownloadTask(QString fileName, QString savePath, bool isMovie, std::function<void()> onComplete,
                 std::function<void(QString)> onError, std::function<void(double)> onProgress, QString imageUrl,
                 QString url, Headers headers = {});
    // A task in a given state with no transfer; restoring and tests.
    explicit DownloadTask(DownloadTaskModel model, Status status = Status::Running);
    ~DownloadTask() override;

    // A restored task: paused when the record is paused or complete, else resumed.
    static std::shared_ptr<DownloadTask> fromModel(const DownloadTaskModel &model, Headers headers = {});
    DownloadTaskModel toModel() const;

    void startDownload();
    void pause();
    void resume();
    // Stops for good and deletes the file when this task made it.
    void cancel();
    // Moves the task to another folder under a free name there.
    void updateFilePath(const QString &folder);

    Status status() const;
    bool isRunning() const { return status() == Status::Running; }
    bool isFinished() const { return m_finished; }
    bool isPaused() const { return m_paused; }
    bool isFailed() const { return m_failed; }
    bool transferActive() const { return m_reply != nullptr; }

    const QString &url() const { return m_url; }
    const QString &savePath() const { return m_savePath; }
    const QString &fileName() const { return m_fileName; }
    const QString &imageUrl() const { return m_imageUrl; }
    bool isMovie() const { return m_isMovie; }
    qint64 downloadedBytes() const { return m_downloaded; }
    std::optional<qint64> totalBytes() const { return m_total; }
    double progress() const { return m_progress; }
    const QString &speedText() const { return m_speed; }
    const QString &remainingTimeText() const { return m_remaining; }
    const QString &lastError() const { return m_error; }

    // Paths the manager must not give another task.
    void setOwnsFile(bool owns) { m_ownsFile = owns; }

    static QString formatTime(qint64 seconds);
    static QString formatSpeed(qint64 bytes, qint64 elapsedMs);
    // Milliseconds of a monotonic clock; tests set a fake one (nullptr: the real one).
    static void setClock(std::function<qint64()> clock);
    // How long a transfer may go without a byte before it fails (tests shorten it).
    static void setStallTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds stallTimeout();
    const QString &validator() const { return m_validator; }

signals:
    void changed();
    // The file on the server is not the one the bytes on disk came from: they were
    // dropped and the transfer began again from the first byte.
    void restarted();

private:
    void onReadyRead();
    void onFinished();
    bool accept();
    void writeAvailable();
    void endTransfer();
    void fail(const QString &error);
    void complete();
    // Ends the transfer and starts over from the first byte.
    void restartFromZero();
    void takeValidator();
    void onStalled();
    void updateFigures();
    void report();
    qint64 runningMs() const;
    void startClock();
    void stopClock();

    QString m_fileName;
    QString m_savePath;
    bool m_isMovie = false;
    std::function<void()> m_onComplete;
    std::function<void(QString)> m_onError;
    std::function<void(double)> m_onProgress;
    QString m_imageUrl;
    QString m_url;
    Headers m_headers;
    QString m_validator;

    qint64 m_downloaded = 0;
    std::optional<qint64> m_total;
    bool m_paused = false;
    bool m_cancelled = false;
    bool m_failed = false;
    bool m_finished = false;
    bool m_ownsFile = false;
    QString m_error;

    std::unique_ptr<QNetworkAccessManager> m_client;
    QNetworkReply *m_reply = nullptr;
    bool m_ranged = false;
    bool m_accepted = false;
    // A body without a length ended without an error: a connection cut short can look
    // the same, so the next transfer asks the server from the file's end.
    bool m_checkingEnd = false;
    qint64 m_transferStart = 0; // the file's length when the transfer began
    QFile m_file;
    QTimer m_stall;
    static constexpr qsizetype kChunkSize = 256 * 1024;
    static constexpr qint64 kReplyBufferSize = 16 * kChunkSize;
    static constexpr qint64 kReportEveryMs = 100;
    QByteArray m_chunk;
    qint64 m_reportedAt = -1;

    qint64 m_accumulatedMs = 0;
    qint64 m_runningSince = -1;
    qint64 m_sessionBytes = 0;
    double m_progress = 0.0;
    QString m_remaining = QStringLiteral("--:--");
    QString m_speed = QStringLiteral("0 MB/s");
};

} // namespace kivorel
