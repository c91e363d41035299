#pragma once

#include "playback/store/download_task_model.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel {

namespace store {
struct StoreState;
class StoreWorker;
} // namespace store

// One open download-task store: an append-only file of checksummed frames in
// `folder`, its lock file and its compaction file. File work runs on a worker
// thread in issue order; results come back on the event loop of the thread
// that opened it. Errors are store::StoreError.
class TaskStore {
public:
    static constexpr const char *kDataExtension = ".store";

    // Opens (or creates) the store; throws when the folder cannot be made, the
    // lock is held by another process, or a sound frame cannot be decoded.
    static QCoro::Task<std::shared_ptr<TaskStore>> open(QString folder, QString name = QStringLiteral("downloads"));

    // Finishes every queued write, then closes the files and releases the lock.
    ~TaskStore();
    TaskStore(const TaskStore &) = delete;
    TaskStore &operator=(const TaskStore &) = delete;

    // Stores the record under its address, replacing any record of that
    // address. Read-backs see it at once; completes when its frame is written.
    QCoro::Task<void> insertTask(DownloadTaskModel task);
    // All records in key order.
    QList<DownloadTaskModelPtr> getAllTasks() const;
    // Removes the record of that address; writes nothing when there is none.
    QCoro::Task<void> deleteTask(QString address);
    // Empties the store: the data file is cut to zero bytes.
    QCoro::Task<void> deleteAllTasks();

    QString dataFilePath() const;
    QString lockFilePath() const;
    QString compactionFilePath() const;

private:
    TaskStore(QString folder, QString name);

    std::shared_ptr<store::StoreState> m_state;
    std::unique_ptr<store::StoreWorker> m_worker;
};

} // namespace kivorel
