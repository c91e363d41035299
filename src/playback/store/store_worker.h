#pragma once

#include "playback/store/task_codec.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivorel::store {

// Both sides use the replay's index type, so opening hands it over without a
// copy (implicit sharing); the event-loop side ignores offsets.
using TaskView = FrameIndex;
using Snapshot = FrameIndex;

struct Job {
    enum Kind { Open, Insert, Delete, Clear } kind = Open;
    quint64 seq = 0;
    StoreKey key;
    DownloadTaskModelPtr task;
};

struct JobResult {
    quint64 seq = 0;
    QString error;
    bool committedPresent = false;
    DownloadTaskModelPtr committed; // the file's record of the key after a failure
    Snapshot snapshot; // open: every entry; failed clear: what the file holds
};

struct Batch {
    std::vector<JobResult> results;
    QStringList errors; // not tied to one operation (compaction)
};

// Owns the files; runs the queued jobs one after another on its own thread.
// The results of each run of jobs go to `deliver` on the application's event loop.
class StoreWorker {
public:
    using Deliver = std::function<void(Batch &batch)>;

    StoreWorker(Deliver deliver, QString folder, QString name);
    // Finishes every queued job, then closes the files.
    ~StoreWorker();
    StoreWorker(const StoreWorker &) = delete;
    StoreWorker &operator=(const StoreWorker &) = delete;

    void post(Job job);

    QString dataPath() const { return m_dataPath; }
    QString lockPath() const { return m_lockPath; }
    QString compactPath() const { return m_compactPath; }

private:
    void run();
    void closeAll(bool removeLock);
    JobResult open(const Job &job);
    void openFiles(Snapshot &snapshot);
    JobResult clear(const Job &job);
    bool compactionDue() const;
    size_t writeGroup(std::vector<Job> &jobs, size_t from, Batch &batch);
    void fillCommitted(JobResult &r, const StoreKey &key) const;
    void compactNow(Batch &batch);

    const Deliver m_deliver;
    const QString m_folder;
    const QString m_dataPath;
    const QString m_lockPath;
    const QString m_compactPath;

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Job> m_queue;
    bool m_stop = false;

    // Worker thread only.
    int m_dataFd = -1;
    int m_lockFd = -1;
    quint64 m_writePos = 0;
    qint64 m_superseded = 0;
    FrameIndex m_live;
    std::string m_buffer;
};

} // namespace kivorel::store
