/*
 * Opens the task store once and forwards task operations to it. The first initializeDatabase
 * starts openStore, whose outcome lands in a shared Completion that every caller awaits. The store
 * pointer is set only when opening succeeds, and each operation tests it first, so calls made
 * earlier or after a failure do nothing.
 */
#include "playback/store/database_helper.h"

#include "playback/store/completion.h"
#include "playback/store/download_task_model_adapter.h"
#include "playback/store/task_codec.h"
#include "playback/store/task_store.h"

#include <QStandardPaths>

namespace kivorel {

namespace {

// Process-wide: the open store stays absent until opening succeeds.
struct Global {
    std::shared_ptr<TaskStore> store;
    // Never reset here, so a failed opening is not tried again: later callers get the same error.
    std::shared_ptr<store::Completion> opening; // set by the first initializeDatabase
    QString documentsFolder;
};

Global &global()
{
    static Global g;
    return g;
}

QString documentsFolder()
{
    QString folder = global().documentsFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        throw store::StoreError("task store: the platform gives no documents folder");
    // Paths are later joined with a slash, so "/data/" becomes "/data"; the root "/" is kept, as
    // chopping it would leave nothing.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QCoro::Task<void> openStore(std::shared_ptr<store::Completion> opening)
{
    QString error;
    try {
        const QString folder = documentsFolder();
        auto &registry = TypeAdapterRegistry::instance();
        if (!registry.isRegistered(DownloadTaskModelAdapter::kTypeId))
            registry.registerAdapter(std::make_shared<DownloadTaskModelAdapter>());
        // An adapter registered earlier under this id may be of another class; the cast then gives
        // null and opening stops before the data file is touched.
        if (!dynamic_cast<const DownloadTaskModelAdapter *>(registry.adapter(DownloadTaskModelAdapter::kTypeId).get()))
            throw store::StoreError("task store: type id 0 holds a codec of another record kind");
        global().store = co_await TaskStore::open(folder, QStringLiteral("downloads"));
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        // An empty error means success to the waiters, so an exception without text needs a
        // message of its own.
        if (error.isEmpty())
            error = QStringLiteral("task store: opening failed");
    }
    store::Completion::resolve(opening, error);
}

} // namespace

DatabaseHelper &DatabaseHelper::instance()
{
    static DatabaseHelper helper;
    return helper;
}

QCoro::Task<void> DatabaseHelper::initializeDatabase()
{
    auto &g = global();
    if (!g.opening) {
        g.opening = std::make_shared<store::Completion>();
        // The returned task is dropped, yet the coroutine runs on by itself and holds its own
        // reference to the Completion.
        openStore(g.opening); // runs until its first wait; resolves g.opening
    }
    // This local keeps the Completion alive across the wait, since the awaiter holds only a plain
    // pointer.
    const auto opening = g.opening;
    co_await store::CompletionAwaiter{opening.get()};
}

QCoro::Task<void> DatabaseHelper::insertTask(DownloadTaskModel model)
{
    // The copied pointer keeps the store alive while the coroutine is suspended.
    if (auto s = global().store)
        co_await s->insertTask(std::move(model));
}

QList<DownloadTaskModelPtr> DatabaseHelper::getAllTasks() const
{
    auto &s = global().store;
    return s ? s->getAllTasks() : QList<DownloadTaskModelPtr>{};
}

QCoro::Task<void> DatabaseHelper::deleteTask(QString url)
{
    if (auto s = global().store)
        co_await s->deleteTask(std::move(url));
}

QCoro::Task<void> DatabaseHelper::deleteAllTasks()
{
    if (auto s = global().store)
        co_await s->deleteAllTasks();
}

bool DatabaseHelper::isOpen() const { return global().store != nullptr; }

void DatabaseHelper::setDocumentsFolder(const QString &folder) { global().documentsFolder = folder; }

} // namespace kivorel
