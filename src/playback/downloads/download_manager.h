#pragma once

#include "state/shell_downloads.h"
#include "store/download_task_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <vector>

namespace kivorel {

// One download. The downloader fills in the transfer; what exists now is what
// the shell needs when the window closes.
class DownloadTask {
public:
    enum class Status { Running, Paused, Finished };

    explicit DownloadTask(DownloadTaskModel model, Status status = Status::Running)
        : m_model(std::move(model)), m_status(status) {}

    Status status() const { return m_status; }
    bool isRunning() const { return m_status == Status::Running; }
    // Marks the task paused and lets go of its transfer; the partial file stays.
    void pause();
    DownloadTaskModel toModel() const;

private:
    DownloadTaskModel m_model;
    Status m_status;
};

// The one download manager of the process, created at first use; its tasks by URL.
class DownloadManager final : public ShellDownloads {
public:
    static DownloadManager &instance();

    // Every task the manager knows, running, paused and finished, in URL order.
    std::vector<std::shared_ptr<DownloadTask>> activeDownloads() const;
    void addTask(std::shared_ptr<DownloadTask> task);
    void clear() { m_tasks.clear(); }

    // Called once at start-up: the shell asks before closing while tasks exist.
    void installInShell() { ShellDownloads::install(this); }

    int taskCount() const override { return int(m_tasks.size()); }
    // Pauses the running tasks (finished ones stay finished) and stores each record.
    QCoro::Task<void> pauseAndStoreAll() override;

private:
    std::map<QString, std::shared_ptr<DownloadTask>> m_tasks;
};

} // namespace kivorel
