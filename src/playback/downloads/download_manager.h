#pragma once

#include "core/state/shell_downloads.h"
#include "playback/downloads/download_task.h"
#include "playback/downloads/folder_chooser.h"
#include "playback/store/download_task_model.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace kivorel {

// The one download manager of the process, made at first use; its tasks by
// address in insertion order. The stored tasks join once the first use has
// returned to the event loop.
class DownloadManager final : public QObject, public ShellDownloads {
    Q_OBJECT
public:
    static DownloadManager &instance();

    static constexpr const char *kNoPath = "No download path selected.";
    static constexpr const char *kNoAccess = "Permission denied to access directory";

    // Every task, running, paused, finished or failed, in insertion order.
    std::vector<std::shared_ptr<DownloadTask>> activeDownloads();
    std::shared_ptr<DownloadTask> task(const QString &url) const;

    // Asks for the folder, then creates, stores and starts a task. Throws
    // std::runtime_error with kNoPath or kNoAccess.
    QCoro::Task<void> enqueueDownload(QString url, QString fileName, bool isMovie, QString imageUrl);
    // The folder is asked for once; the number of tasks made.
    QCoro::Task<int> enqueueMany(QList<QPair<QString, QString>> files, bool isMovie, QString imageUrl);
    void pauseDownload(const QString &url);
    QCoro::Task<void> resumeDownload(QString url);
    void cancelDownload(const QString &url);
    void clearAllTasks();
    static bool hasAccessToDirectory(const QString &folder);
    QCoro::Task<std::optional<QString>> requestDirectoryAccess();

    void setFolderChooser(FolderChooser *chooser) { m_chooser = chooser; }
    // The "Referer" every transfer sends (the installation's download host).
    void setReferer(const QString &referer) { m_referer = referer; }

    void addTask(std::shared_ptr<DownloadTask> task);
    // Forgets every task without touching files or the store (tests).
    void clear();
    // Tests: the stored tasks are read again at the next use.
    void forgetRestore() { m_restoreState = RestoreState::NotStarted; }

    void installInShell() { ShellDownloads::install(this); }
    int taskCount() const override { return int(m_order.size()); }
    QCoro::Task<void> pauseAndStoreAll() override;

    // Stores the task's record; at most one write per task waits behind the one
    // under way, and a newer record replaces the waiting one.
    void storeTask(const std::shared_ptr<DownloadTask> &task);

signals:
    void tasksChanged();

private:
    DownloadManager();
    void restoreSoon();
    void restore();
    QCoro::Task<QString> getDownloadPath();
    QCoro::Task<QString> chooseFolder();
    std::shared_ptr<DownloadTask> makeTask(const QString &dir, const QString &url, const QString &fileName,
                                           bool isMovie, const QString &imageUrl);
    QCoro::Task<void> storeAndStart(std::shared_ptr<DownloadTask> task);
    DownloadTask::Headers headers() const;
    void put(const QString &url, std::shared_ptr<DownloadTask> task);
    void remove(const QString &url);
    QCoro::Task<void> writeRecords(QString url);

    enum class RestoreState { NotStarted, Scheduled, Done };
    RestoreState m_restoreState = RestoreState::NotStarted;
    QStringList m_order;
    QHash<QString, std::shared_ptr<DownloadTask>> m_tasks;
    FolderChooser *m_chooser = nullptr;
    QString m_referer;

    struct Writes {
        bool writing = false;
        std::optional<DownloadTaskModel> waiting;
    };
    QHash<QString, Writes> m_writes;
};

} // namespace kivorel
