#include "downloads/download_manager.h"

#include "store/database_helper.h"

#include <QtGlobal>

namespace kivorel {

void DownloadTask::pause()
{
    m_status = Status::Paused;
}

DownloadTaskModel DownloadTask::toModel() const
{
    DownloadTaskModel out = m_model;
    out.isPaused = m_status == Status::Paused;
    return out;
}

DownloadManager &DownloadManager::instance()
{
    static DownloadManager manager;
    return manager;
}

std::vector<std::shared_ptr<DownloadTask>> DownloadManager::activeDownloads() const
{
    std::vector<std::shared_ptr<DownloadTask>> out;
    out.reserve(m_tasks.size());
    for (const auto &entry : m_tasks)
        out.push_back(entry.second);
    return out;
}

void DownloadManager::addTask(std::shared_ptr<DownloadTask> task)
{
    const QString url = task->toModel().url;
    m_tasks[url] = std::move(task);
}

QCoro::Task<void> DownloadManager::pauseAndStoreAll()
{
    // The list as it was when the user chose to close.
    const auto tasks = activeDownloads();
    for (const auto &task : tasks) {
        if (task->isRunning())
            task->pause();
        try {
            co_await DatabaseHelper::instance().insertTask(task->toModel());
        } catch (const std::exception &e) {
            // One record that cannot be written does not keep the others or the window.
            qWarning("A download task could not be stored: %s", e.what());
        }
    }
    co_return;
}

} // namespace kivorel
