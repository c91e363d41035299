/*
 * Holds the download tasks by address and carries them from folder choice to transfer, pause,
 * resume and removal, keeping their database records up to date. A new download goes through
 * chooseFolder, makeTask and storeAndStart. m_tasks and m_order hold the same addresses and change
 * together in put, remove and clear. m_writes keeps, for each address, the newest record waiting
 * to be stored and whether a writer is running. Coroutines let other calls run while they wait, so
 * some check afterwards that their task is still the one held.
 */
#include "playback/downloads/download_manager.h"

#include "core/storage/local_storage_core.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "playback/downloads/file_names.h"
#include "playback/store/database_helper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <stdexcept>

namespace kivorel {

DownloadManager &DownloadManager::instance()
{
    static DownloadManager *manager = new DownloadManager; // lives as long as the process
    return *manager;
}

DownloadManager::DownloadManager()
{
    // Without an application object nothing is connected, so the first call to instance() must
    // come after it is created for the pause at quit to work.
    if (auto *app = QCoreApplication::instance()) {
        // Transfers end with the event loop; their files keep what arrived.
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            for (const auto &url : std::as_const(m_order))
                if (auto t = m_tasks.value(url); t && t->transferActive())
                    t->pause();
        });
    }
}

void DownloadManager::restoreSoon()
{
    if (m_restoreState != RestoreState::NotStarted)
        return;
    m_restoreState = RestoreState::Scheduled;
    // The zero timer runs restore() from the event loop, not inside the caller. The first
    // activeDownloads() may therefore return a list without the stored tasks; tasksChanged tells
    // when they are in.
    QTimer::singleShot(0, this, [this] { restore(); });
}

void DownloadManager::restore()
{
    if (m_restoreState != RestoreState::Scheduled)
        return;
    m_restoreState = RestoreState::Done;
    for (const auto &record : DatabaseHelper::instance().getAllTasks()) {
        // A task of this run already holds the address and may be writing its file.
        if (m_tasks.contains(record->url))
            continue;
        // Restored tasks are only listed here; none is started.
        put(record->url, DownloadTask::fromModel(*record, headers()));
    }
    emit tasksChanged();
}

DownloadTask::Headers DownloadManager::headers() const
{
    DownloadTask::Headers out;
    // Read when a task is made, so a later change of the referer does not reach headers already
    // handed out.
    if (!m_referer.isEmpty())
        out.append({QByteArrayLiteral("Referer"), m_referer.toUtf8()});
    return out;
}

std::vector<std::shared_ptr<DownloadTask>> DownloadManager::activeDownloads()
{
    restoreSoon();
    std::vector<std::shared_ptr<DownloadTask>> out;
    out.reserve(m_order.size());
    for (const auto &url : std::as_const(m_order))
        out.push_back(m_tasks.value(url));
    return out;
}

std::shared_ptr<DownloadTask> DownloadManager::task(const QString &url) const { return m_tasks.value(url); }

void DownloadManager::put(const QString &url, std::shared_ptr<DownloadTask> task)
{
    // The bytes on disk were dropped: the user learns why the progress went back.
    connect(task.get(), &DownloadTask::restarted, this, [] {
        SnackMixin::instance().showError(QStringLiteral("فایل روی سرور تغییر کرده بود؛ دانلود از ابتدا شروع شد"));
    });
    // Must be tested before the insert below. A task that replaces another under the same address
    // keeps its place in the order, and the address is not listed twice.
    if (!m_tasks.contains(url))
        m_order.append(url);
    m_tasks.insert(url, std::move(task));
}

void DownloadManager::remove(const QString &url)
{
    m_tasks.remove(url);
    m_order.removeAll(url);
    // The entry itself stays, because writeRecords may be in the middle of its loop. Dropping the
    // waiting record lets that loop end without storing a removed task again.
    if (auto it = m_writes.find(url); it != m_writes.end())
        it->waiting.reset();
}

void DownloadManager::addTask(std::shared_ptr<DownloadTask> task)
{
    // Copied first, since task is empty once it has been moved.
    const QString url = task->url();
    put(url, std::move(task));
}

void DownloadManager::clear()
{
    m_order.clear();
    m_tasks.clear();
    for (auto &w : m_writes)
        w.waiting.reset();
}

QCoro::Task<QString> DownloadManager::getDownloadPath()
{
    LocalStorageCore storage;
    // A non-empty stored path is returned without asking. Otherwise the user's choice is saved for
    // next time, and no chooser or no choice throws kNoPath.
    if (const auto stored = storage.read(QString::fromLatin1(LocalStorageCore::kDownloadPath));
        stored && stored->is_string() && !stored->get<std::string>().empty())
        co_return QString::fromStdString(stored->get<std::string>());
    std::optional<QString> chosen;
    if (m_chooser) {
        auto choosing = m_chooser->chooseFolder(QStringLiteral("Select a directory to save your downloads"));
        chosen = co_await std::move(choosing);
    }
    if (!chosen || chosen->isEmpty()) {
        qInfo().noquote() << kNoPath;
        throw std::runtime_error(kNoPath);
    }
    storage.save(QString::fromLatin1(LocalStorageCore::kDownloadPath), chosen->toStdString());
    co_return *chosen;
}

// An empty result means a refusal, a missing chooser or a logged error. Only
// FolderChooserUnavailable goes on to the caller, so its clause stands before the general one.
QCoro::Task<std::optional<QString>> DownloadManager::requestDirectoryAccess()
{
    if (!m_chooser) {
        qWarning().noquote() << "Error requesting directory access: no folder chooser";
        co_return std::nullopt;
    }
    std::optional<QString> chosen;
    try {
        auto choosing = m_chooser->chooseFolder(QStringLiteral("Please grant access to the directory"));
        chosen = co_await std::move(choosing);
    } catch (const FolderChooserUnavailable &) {
        throw; // the user is told; not a refusal
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error requesting directory access: " << e.what();
        co_return std::nullopt;
    }
    if (!chosen || chosen->isEmpty()) {
        qInfo().noquote() << "User did not grant access to the directory";
        co_return std::nullopt;
    }
    co_return chosen;
}

QCoro::Task<QString> DownloadManager::chooseFolder()
{
    // Awaited so that a download path is stored before going on; it throws when there is none. The
    // folder returned is the one picked in the access prompt that follows.
    auto pathAsking = getDownloadPath();
    co_await std::move(pathAsking);
    auto accessAsking = requestDirectoryAccess();
    const std::optional<QString> folder = co_await std::move(accessAsking);
    if (!folder)
        throw std::runtime_error(kNoAccess);
    QString dir = *folder;
    // makeTask joins the folder and name with a slash and compares the result with saved paths, so
    // "/data/films/" must become "/data/films". The size test leaves a lone "/" intact.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    co_return dir;
}

// Makes and registers a task without storing or starting it. It returns nullptr when a transfer of
// the same address is active, which callers treat as nothing to do.
std::shared_ptr<DownloadTask> DownloadManager::makeTask(const QString &dir, const QString &url, const QString &fileName,
                                                        bool isMovie, const QString &imageUrl)
{
    const auto previous = m_tasks.value(url);
    // A transfer of this address is under way: it stays the only writer of its file.
    if (previous && previous->transferActive())
        return nullptr;
    const QString name = downloads::safeFileName(fileName);
    QString savePath;
    if (previous && previous->savePath() == dir + QLatin1Char('/') + name) {
        savePath = previous->savePath(); // its own file, continued
    } else {
        // The paths of all other tasks are passed along as taken, since their files may not be on
        // disk yet. The previous task of this address is left out because the new one replaces it.
        QSet<QString> taken;
        for (const auto &t : std::as_const(m_tasks))
            if (t != previous)
                taken.insert(t->savePath());
        savePath = downloads::freePath(dir, name, taken);
    }
    // Taken from the final path, as freePath may settle on another name than the one asked for.
    const QString fileLabel = QFileInfo(savePath).fileName();
    auto task = std::make_shared<DownloadTask>(
        fileLabel, savePath, isMovie,
        [fileLabel, savePath] {
            qInfo().noquote() << "taskName " + fileLabel;
            qInfo().noquote() << "taskPath " + savePath;
        },
        [](const QString &error) { qWarning().noquote() << "Download error: " + error; },
        [this, url](double) {
            // Looks the task up by address instead of capturing it: a captured shared pointer
            // would make the task keep itself alive. Once the address is removed, progress is no
            // longer stored.
            if (auto held = m_tasks.value(url))
                storeTask(held);
        },
        imageUrl, url, headers());
    if (previous && previous->savePath() == savePath)
        task->setOwnsFile(true);
    put(url, task);
    emit tasksChanged();
    return task;
}

// The record is written before the transfer starts. A failed write is only logged and the download
// still starts.
QCoro::Task<void> DownloadManager::storeAndStart(std::shared_ptr<DownloadTask> task)
{
    try {
        auto storing = DatabaseHelper::instance().insertTask(task->toModel());
        co_await std::move(storing);
    } catch (const std::exception &e) {
        qWarning("A download task could not be stored: %s", e.what());
    }
    // Deleted or replaced while its record was written: nothing to start.
    if (m_tasks.value(task->url()) == task)
        task->startDownload();
}

QCoro::Task<void> DownloadManager::enqueueDownload(QString url, QString fileName, bool isMovie, QString imageUrl)
{
    restoreSoon();
    auto choosing = chooseFolder();
    const QString dir = co_await std::move(choosing);
    if (auto task = makeTask(dir, url, fileName, isMovie, imageUrl)) {
        auto starting = storeAndStart(task);
        co_await std::move(starting);
    }
}

// Asks for the folder once for the whole list of address and file name pairs, then handles the
// files one after another. The count leaves out addresses whose transfer is already active.
QCoro::Task<int> DownloadManager::enqueueMany(QList<QPair<QString, QString>> files, bool isMovie, QString imageUrl)
{
    restoreSoon();
    auto choosing = chooseFolder();
    const QString dir = co_await std::move(choosing);
    int made = 0;
    for (const auto &file : files) {
        if (auto task = makeTask(dir, file.first, file.second, isMovie, imageUrl)) {
            ++made;
            auto starting = storeAndStart(task);
            co_await std::move(starting);
        }
    }
    co_return made;
}

// Keeps only the newest record per address. Ten progress reports during one write lead to a single
// further write, not ten.
void DownloadManager::storeTask(const std::shared_ptr<DownloadTask> &task)
{
    auto &w = m_writes[task->url()];
    w.waiting = task->toModel();
    if (!w.writing)
        spawn(writeRecords(task->url()), QStringLiteral("storing a download"));
}

QCoro::Task<void> DownloadManager::writeRecords(QString url)
{
    // Set before the first wait. A QCoro task runs at once up to that point, so the next storeTask
    // call already sees a writer and does not spawn another.
    m_writes[url].writing = true;
    while (true) {
        // Looked up anew in each round: other calls may add entries to m_writes during the wait,
        // and a reference kept across it could dangle.
        auto &w = m_writes[url];
        if (!w.waiting)
            break;
        DownloadTaskModel model = std::move(*w.waiting);
        // Cleared before the wait, so a record that arrives during the write is seen as new and
        // gets its own round.
        w.waiting.reset();
        try {
            auto writing = DatabaseHelper::instance().insertTask(std::move(model));
            co_await std::move(writing);
        } catch (const std::exception &e) {
            qWarning("A download task could not be stored: %s", e.what());
        }
    }
    // Nothing suspends between finding no waiting record and this line, so a storeTask call comes
    // either before the check or after the writer is marked as done.
    m_writes[url].writing = false;
}

void DownloadManager::pauseDownload(const QString &url)
{
    auto t = m_tasks.value(url);
    if (!t)
        return;
    // Pausing comes before storing, so that the record is taken from the paused task.
    t->pause();
    storeTask(t);
    emit tasksChanged();
}

QCoro::Task<void> DownloadManager::resumeDownload(QString url)
{
    auto t = m_tasks.value(url);
    if (!t)
        co_return;
    const QString folder = QFileInfo(t->savePath()).absolutePath();
    // The folder may have vanished or become read-only since the task was saved. Then the user
    // picks another one, and a refusal throws kNoAccess before the task is touched.
    if (!hasAccessToDirectory(folder)) {
        auto asking = requestDirectoryAccess();
        const auto chosen = co_await std::move(asking);
        if (!chosen)
            throw std::runtime_error(kNoAccess);
        // Compares the task itself, not just the address, so a replacement made during the prompt
        // also ends this call.
        if (m_tasks.value(url) != t)
            co_return; // deleted meanwhile
        t->updateFilePath(*chosen);
    }
    t->resume();
    storeTask(t);
    emit tasksChanged();
}

void DownloadManager::cancelDownload(const QString &url)
{
    if (auto t = m_tasks.value(url))
        t->cancel();
    // Goes before the database delete, so that no waiting record is left to be written after it.
    // The delete is requested even when no task is held for the address.
    remove(url);
    spawn(DatabaseHelper::instance().deleteTask(url), QStringLiteral("deleting a download record"));
    emit tasksChanged();
}

void DownloadManager::clearAllTasks()
{
    // A copy, so the loop stays valid if a cancel leads to a change of m_order.
    const QStringList order = m_order;
    for (const auto &url : order)
        if (auto t = m_tasks.value(url))
            t->cancel();
    clear();
    emit tasksChanged();
}

// Tests write access by creating and removing a small file, not by reading permission flags.
// Failing to remove it also counts as no access.
bool DownloadManager::hasAccessToDirectory(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir()) {
        qInfo().noquote() << "Directory does not exist: " + folder;
        return false;
    }
    // A probe this call makes itself: never one that was there before.
    for (int n = 0; n < 8; ++n) {
        // The first try uses the bare name, later ones add a number, from ".temp_access_check.1"
        // to ".temp_access_check.7".
        const QString probe = folder + QStringLiteral("/.temp_access_check")
                              + (n ? QStringLiteral(".%1").arg(n) : QString());
        // exists() follows links and is false for one whose target is gone, so links are checked
        // separately.
        if (QFileInfo(probe).exists() || QFileInfo(probe).isSymLink())
            continue;
        QFile file(probe);
        // NewOnly makes the open fail if the name was taken since the check above, so an existing
        // file is not truncated.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            qInfo().noquote() << "Error checking access to directory: " + file.errorString();
            return false;
        }
        file.close();
        if (!file.remove()) {
            qInfo().noquote() << "Error checking access to directory: " + file.errorString();
            return false;
        }
        return true;
    }
    qInfo().noquote() << "Error checking access to directory: no free probe name in " + folder;
    return false;
}

QCoro::Task<void> DownloadManager::pauseAndStoreAll()
{
    // The list as it was when the user chose to close.
    std::vector<std::shared_ptr<DownloadTask>> tasks;
    // Shared pointers are copied, so tasks removed during the waits below stay alive until the
    // loop is done.
    for (const auto &url : std::as_const(m_order))
        tasks.push_back(m_tasks.value(url));
    for (const auto &task : tasks) {
        // Paused first, so the model stored below describes a stopped transfer.
        if (task->isRunning() || task->transferActive())
            task->pause();
        // The record written just below is newer. An older one still waiting would be stored after
        // it and overwrite it.
        if (auto it = m_writes.find(task->url()); it != m_writes.end())
            it->waiting.reset();
        try {
            auto writing = DatabaseHelper::instance().insertTask(task->toModel());
            co_await std::move(writing);
        } catch (const std::exception &e) {
            // One record that cannot be written does not keep the others or the window.
            qWarning("A download task could not be stored: %s", e.what());
        }
    }
}

} // namespace kivorel
