/*
 * Keeps an index of download records in memory on the opener's thread while a worker does the file
 * work behind it. A write changes the index first, then queues a Pending entry and posts a Job
 * with the same sequence number, then suspends on its completion. Finished batches return to
 * StoreState::deliver, which pairs results with the queue by that number, puts back committed
 * values for failed operations and resumes the waiting coroutines last. Index, queue and counter
 * carry no lock, so they must be touched from one thread.
 */
#include "playback/store/task_store.h"

#include "core/log/app_logger.h"
#include "playback/store/completion.h"
#include "playback/store/store_worker.h"
#include "playback/store/task_codec.h"

#include <QDebug>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace kivorel::store {

namespace {

// Fails before anything changes when the record cannot be laid out.
void checkFitsLayout(const DownloadTaskModel &task)
{
    // Both bounds are inclusive: a count equal to the limit or its negative passes, and one step
    // beyond throws.
    for (qint64 v : {task.downloadedBytes, task.totalBytes}) {
        if (v > kMaxExactIntegerValue || v < -kMaxExactIntegerValue)
            throw StoreError(
                QStringLiteral("task store: byte count %1 is beyond the exact integer range").arg(v).toStdString());
    }
}

} // namespace

// The event-loop side: what readers see and the operations still on their way.
struct StoreState {
    // An operation that was posted and is not answered yet. Key and task are kept so that the
    // change can be replayed on the index if an earlier Clear fails.
    struct Pending {
        quint64 seq;
        Job::Kind kind;
        StoreKey key;
        DownloadTaskModelPtr task;
        std::shared_ptr<Completion> completion;
    };

    std::deque<Pending> pending;
    // Each operation takes one number and gives it to both its Pending entry and its Job, which is
    // how deliver matches them.
    quint64 nextSeq = 1;

    const TaskView &view() const { return m_view; }
    void set(const StoreKey &key, DownloadTaskModelPtr task)
    {
        m_view.insert(key, IndexEntry{std::move(task), 0, 0});
        m_sorted.reset();
    }
    void erase(const StoreKey &key)
    {
        // Removing an absent key changes nothing, so the sorted list stays valid and is kept.
        if (m_view.remove(key))
            m_sorted.reset();
    }
    void replaceAll(TaskView view)
    {
        m_view = std::move(view);
        m_sorted.reset();
    }
    // The records in key order; sorted when first asked for after a change.
    const QList<DownloadTaskModelPtr> &sortedTasks() const;

    void deliver(Batch &batch);

private:
    TaskView m_view;
    // Empty means stale. Mutable, so that the const reader can fill it on demand.
    mutable std::optional<QList<DownloadTaskModelPtr>> m_sorted;

    // Expects the failed operation to be off the queue already, so that only later ones are looked
    // at. If Insert A fails while Delete A is still queued, the index already shows the deletion
    // and must stay that way.
    bool laterOpTouches(const StoreKey &key) const
    {
        for (const Pending &p : pending) {
            if (p.kind == Job::Clear || ((p.kind == Job::Insert || p.kind == Job::Delete) && p.key == key))
                return true;
        }
        return false;
    }
    void apply(const Pending &p)
    {
        if (p.kind == Job::Insert)
            set(p.key, p.task);
        else if (p.kind == Job::Delete)
            erase(p.key);
        else if (p.kind == Job::Clear)
            replaceAll({});
    }
};

void StoreState::deliver(Batch &batch)
{
    // Waiters are resolved only after the whole batch is applied, so code that continues from one
    // of them reads an index with all these results in it.
    std::vector<std::pair<std::shared_ptr<Completion>, QString>> done;
    for (JobResult &r : batch.results) {
        // Only the oldest pending operation can be answered. A result with another number is
        // logged and dropped, and the queue stays as it was.
        if (pending.empty() || pending.front().seq != r.seq) {
            qWarning() << "task store: result out of order" << r.seq;
            continue;
        }
        Pending p = std::move(pending.front());
        pending.pop_front();
        // The loaded records replace the index outright. This loses no write, because open hands
        // out the store only after this completion.
        if (p.kind == Job::Open && r.error.isEmpty())
            replaceAll(std::move(r.snapshot));
        if (!r.error.isEmpty() && p.kind != Job::Open) {
            // Undo the failed operation's change, unless a later one decides the key.
            if (p.kind == Job::Clear) {
                // The index was emptied when the Clear was issued, so the records come back and
                // the later operations are replayed on top. With A and B in the snapshot and
                // Insert C and Delete A queued, the index ends with B and C.
                replaceAll(std::move(r.snapshot));
                for (const Pending &later : pending)
                    apply(later);
            } else if (!laterOpTouches(p.key)) {
                // The key returns to what the file holds. If a second version of A fails to be
                // written, the first one shows again; if A was never committed, it disappears.
                if (r.committedPresent)
                    set(p.key, r.committed);
                else
                    erase(p.key);
            }
            // Most writers do not wait for their writes; the log still hears of it.
            AppLogger::instance().logError(r.error);
        }
        // An empty error string stands for success.
        done.emplace_back(std::move(p.completion), std::move(r.error));
    }
    for (const QString &e : batch.errors)
        AppLogger::instance().logError(e);
    for (auto &[c, error] : done)
        Completion::resolve(c, error);
}

const QList<DownloadTaskModelPtr> &StoreState::sortedTasks() const
{
    if (!m_sorted) {
        // Sorts pointers into the index instead of copying keys and records. They stay valid
        // because the index does not change within this method.
        std::vector<std::pair<const StoreKey *, const DownloadTaskModelPtr *>> order;
        order.reserve(size_t(m_view.size()));
        for (auto it = m_view.cbegin(); it != m_view.cend(); ++it) {
            if (it.value().task) // values of other kinds stay stored but are no tasks
                order.emplace_back(&it.key(), &it.value().task);
        }
        std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return *a.first < *b.first; });
        QList<DownloadTaskModelPtr> tasks;
        tasks.reserve(qsizetype(order.size()));
        for (const auto &item : order)
            tasks.push_back(*item.second);
        m_sorted = std::move(tasks);
    }
    return *m_sorted;
}

} // namespace kivorel::store

namespace kivorel {

using namespace store;

TaskStore::TaskStore(QString folder, QString name)
    : m_state(std::make_shared<StoreState>()), m_worker(std::make_unique<StoreWorker>(
                                                   [state = std::weak_ptr<StoreState>(m_state)](Batch &batch) {
                                                       // The callback holds the state weakly, so a batch
                                                       // that arrives after the state is gone is dropped.
                                                       if (auto s = state.lock())
                                                           s->deliver(batch);
                                                   },
                                                   std::move(folder), name.toLower()))
{
}

// Defined here because the unique_ptr needs the complete StoreWorker type. Members are destroyed
// in reverse order of declaration, so the worker ends before this object lets go of the state.
TaskStore::~TaskStore() = default;

QCoro::Task<std::shared_ptr<TaskStore>> TaskStore::open(QString folder, QString name)
{
    // Drops one trailing slash, so "/data/" becomes "/data", while the root "/" stays whole.
    if (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    std::shared_ptr<TaskStore> store(new TaskStore(std::move(folder), std::move(name)));
    auto completion = std::make_shared<Completion>();
    const quint64 seq = store->m_state->nextSeq++;
    store->m_state->pending.push_back({seq, Job::Open, {}, nullptr, completion});
    store->m_worker->post(Job{Job::Open, seq, {}, nullptr});
    co_await CompletionAwaiter{completion.get()};
    co_return store;
}

// A QCoro task starts running when called, so the index already holds the record when the call
// returns, even if the caller does not await it.
QCoro::Task<void> TaskStore::insertTask(DownloadTaskModel task)
{
    try {
        // This failure never reaches deliver, which logs the worker's errors, so it is logged
        // here.
        checkFitsLayout(task);
    } catch (const StoreError &e) {
        AppLogger::instance().logError(QString::fromStdString(e.what()));
        throw;
    }
    // The key must be taken before the next line moves the task away.
    StoreKey key = StoreKey::ofText(keyForAddress(task.url));
    auto record = std::make_shared<const DownloadTaskModel>(std::move(task));
    auto completion = std::make_shared<Completion>();
    const quint64 seq = m_state->nextSeq++;
    m_state->set(key, record);
    // Queued with copies first, since the post below moves key and record into the job.
    m_state->pending.push_back({seq, Job::Insert, key, record, completion});
    m_worker->post(Job{Job::Insert, seq, std::move(key), std::move(record)});
    co_await CompletionAwaiter{completion.get()};
}

// Returned by value, so a later write that resets the cached list leaves the caller's copy intact.
QList<DownloadTaskModelPtr> TaskStore::getAllTasks() const { return m_state->sortedTasks(); }

QCoro::Task<void> TaskStore::deleteTask(QString address)
{
    StoreKey key = StoreKey::ofText(keyForAddress(address));
    // The index includes writes still on their way, so deleting an address right after inserting
    // it does queue a Delete.
    if (!m_state->view().contains(key))
        co_return;
    m_state->erase(key);
    auto completion = std::make_shared<Completion>();
    const quint64 seq = m_state->nextSeq++;
    m_state->pending.push_back({seq, Job::Delete, key, nullptr, completion});
    m_worker->post(Job{Job::Delete, seq, std::move(key), nullptr});
    co_await CompletionAwaiter{completion.get()};
}

// Posts its job even when the index is already empty, unlike deleteTask.
QCoro::Task<void> TaskStore::deleteAllTasks()
{
    // The index empties now, like every other operation; writes issued after
    // this land after the cut.
    m_state->replaceAll({});
    auto completion = std::make_shared<Completion>();
    const quint64 seq = m_state->nextSeq++;
    m_state->pending.push_back({seq, Job::Clear, {}, nullptr, completion});
    m_worker->post(Job{Job::Clear, seq, {}, nullptr});
    co_await CompletionAwaiter{completion.get()};
}

QString TaskStore::dataFilePath() const { return m_worker->dataPath(); }

QString TaskStore::lockFilePath() const { return m_worker->lockPath(); }

QString TaskStore::compactionFilePath() const { return m_worker->compactPath(); }

} // namespace kivorel
