/*
 * Turns the download manager's tasks into rows a QML page can show, and passes the page's actions
 * back to the manager. Control runs in a loop: a timer tick, a manager signal or a user action
 * leads to refresh(), which rebuilds the wanted rows from the live tasks, applies search and
 * filter, and patches the row model. Rows are snapshots keyed by URL, so actions look the task up
 * again by URL instead of holding on to it. Ticks and manager signals have no effect until open()
 * has run.
 */
#include "playback/downloads/downloads_screen.h"

#include "core/storage/local_storage_core.h"
#include "core/util/spawn.h"
#include "playback/downloads/download_manager.h"
#include "playback/store/database_helper.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <cmath>

namespace kivorel {

DownloadStatusController::DownloadStatusController(QObject *parent) : QObject(parent)
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &DownloadStatusController::refresh);
    // Until open() has run, a task change is ignored; open() does a full refresh, so nothing is
    // lost by it.
    connect(&DownloadManager::instance(), &DownloadManager::tasksChanged, this, [this] {
        if (m_opened)
            refresh();
    });
}

QStringList DownloadStatusController::filterOptions() const
{
    // The position of each label is its Filter value, because selectFilter() takes the index;
    // reorder both together.
    return {QStringLiteral("همه"), QStringLiteral("دانلود شده"), QStringLiteral("متوقف شده"),
            QStringLiteral("در حال دانلود")};
}

// The unit is the whole part of the base-1024 logarithm: 1536 gives 1.058, so i is 1 and the text
// is "1.50 KB".
QString DownloadStatusController::formatBytes(qint64 bytes)
{
    static const char *const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
    // Zero and negative counts have no usable logarithm, so they leave before it is taken.
    if (bytes < 1)
        return QStringLiteral("0 B");
    int i = int(std::floor(std::log(double(bytes)) / std::log(1024.0)));
    // Keeps the index inside kUnits; sizes past the last unit are still written in TB.
    i = std::clamp(i, 0, 4);
    return QString::number(double(bytes) / std::pow(1024.0, i), 'f', 2) + QLatin1Char(' ') + QLatin1String(kUnits[i]);
}

bool DownloadStatusController::passes(int filter, bool finished, bool paused, bool failed)
{
    switch (filter) {
    case Downloaded:
        return finished;
    case Paused:
        // A failed task is listed with the paused ones, as both wait for the user to continue
        // them.
        return !finished && (paused || failed);
    case Downloading:
        return !finished && !paused && !failed;
    default:
        return true;
    }
}

bool DownloadStatusController::matchesSearch(const QString &fileName, const QString &search)
{
    return fileName.toLower().contains(search.toLower());
}

bool DownloadStatusController::opensDirectly(const QString &path)
{
    static const QSet<QString> kKinds = {QStringLiteral("mkv"),  QStringLiteral("mp4"),  QStringLiteral("avi"),
                                         QStringLiteral("mov"),  QStringLiteral("webm"), QStringLiteral("m4v"),
                                         QStringLiteral("ts"),   QStringLiteral("wmv"),  QStringLiteral("mp3"),
                                         QStringLiteral("mka"),  QStringLiteral("m4a"),  QStringLiteral("aac"),
                                         QStringLiteral("flac"), QStringLiteral("ogg"),  QStringLiteral("wav"),
                                         QStringLiteral("srt"),  QStringLiteral("vtt"),  QStringLiteral("ass"),
                                         QStringLiteral("ssa"),  QStringLiteral("sub"),  QStringLiteral("zip"),
                                         QStringLiteral("rar"),  QStringLiteral("7z"),   QStringLiteral("tar"),
                                         QStringLiteral("gz")};
    // Only the last suffix counts, in any letter case: "a.tar.gz" is looked up as "gz". A name
    // without a suffix is not in the set.
    return kKinds.contains(QFileInfo(path).suffix().toLower());
}

DownloadRow DownloadStatusController::rowOf(const DownloadTask &task)
{
    DownloadRow row;
    row.url = task.url();
    row.fileName = task.fileName();
    row.imageUrl = task.imageUrl();
    row.finished = task.isFinished();
    // At most one of the three flags is set in a row: finished wins over paused, and paused over
    // failed.
    row.paused = !row.finished && task.isPaused();
    row.failed = !row.finished && !row.paused && task.isFailed();
    if (row.failed)
        row.failure = task.lastError();
    const auto total = task.totalBytes();
    row.sizeText = formatBytes(task.downloadedBytes()) + QStringLiteral(" / ") + formatBytes(total.value_or(0));
    // With an unknown or zero total there is nothing to divide by, so the bar stays at 0 and the
    // size text ends in "/ 0 B".
    row.progress = (total && *total > 0) ? double(task.downloadedBytes()) / double(*total) : 0.0;
    if (!std::isfinite(row.progress))
        row.progress = 0;
    row.percent = QString::number(std::llround(row.progress * 100)) + QLatin1Char('%');
    row.speed = task.speedText();
    row.remaining = task.remainingTimeText();
    return row;
}

void DownloadStatusController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    refresh();
    m_tick.start();
}

void DownloadStatusController::setSearchText(const QString &text)
{
    // Setting the same text again emits nothing and rebuilds nothing.
    if (m_search == text)
        return;
    m_search = text;
    emit filterChanged();
    refresh();
}

void DownloadStatusController::selectFilter(int index)
{
    if (index < 0 || index > Downloading || index == m_filter)
        return;
    m_filter = index;
    emit filterChanged();
    refresh();
}

// Patches the model instead of resetting it where possible. With rows A, B, C and wanted A, C, D,
// B is removed, A and C are updated if they differ, and D is appended.
void DownloadStatusController::refresh()
{
    std::vector<DownloadRow> wanted;
    for (const auto &task : DownloadManager::instance().activeDownloads()) {
        DownloadRow row = rowOf(*task);
        if (matchesSearch(row.fileName, m_search) && passes(m_filter, row.finished, task->isPaused(), task->isFailed()))
            wanted.push_back(std::move(row));
    }
    // Rows that went away leave; the rest are updated where they stand.
    QSet<QString> keep;
    for (const auto &row : wanted)
        keep.insert(row.url);
    // Runs from the end so that a removal shifts only rows already checked.
    for (int i = int(m_rows.rows().size()) - 1; i >= 0; --i)
        if (!keep.contains(m_rows.rows()[std::size_t(i)].url))
            m_rows.remove(i);
    // The remaining rows must be the start of the wanted list, in order. If a new task belongs
    // before or between them, the model is cleared and filled again.
    bool sameOrder = m_rows.rows().size() <= wanted.size();
    for (std::size_t i = 0; sameOrder && i < m_rows.rows().size(); ++i)
        sameOrder = m_rows.rows()[i].url == wanted[i].url;
    if (!sameOrder)
        m_rows.clear();
    for (std::size_t i = 0; i < m_rows.rows().size(); ++i)
        if (!(m_rows.rows()[i] == wanted[i]))
            m_rows.replace(int(i), wanted[i]);
    // The model is no longer than the wanted list here, by the check above or by the clear, so
    // this start is in range.
    std::vector<DownloadRow> added(wanted.begin() + qsizetype(m_rows.rows().size()), wanted.end());
    m_rows.append(std::move(added));
    // The setting is read from storage on each access, so this makes bindings pick up a value
    // changed elsewhere.
    emit inAppDownloaderChanged();
}

void DownloadStatusController::togglePause(const QString &url)
{
    auto &manager = DownloadManager::instance();
    const auto task = manager.task(url);
    if (!task)
        return;
    // A failed task takes the other branch, so the same button serves as its retry.
    if (!task->isPaused() && !task->isFailed()) {
        manager.pauseDownload(url);
        qDebug().noquote() << "توقف دانلود: " + url;
    } else {
        qDebug().noquote() << "ادامه دانلود: " + url;
        // A refused folder leaves the task as it was; the error goes to the log.
        spawn(DownloadManager::instance().resumeDownload(url), QStringLiteral("continuing a download"));
    }
    refresh();
}

void DownloadStatusController::deleteTask(const QString &url)
{
    DownloadManager::instance().cancelDownload(url);
    qDebug().noquote() << "دانلود لغو شد و فایل حذف شد: " + url;
    refresh();
}

void DownloadStatusController::deleteAll()
{
    // Every task stops before the store is emptied.
    DownloadManager::instance().clearAllTasks();
    // The controller may be destroyed while the store is being emptied; the guarded pointer then
    // turns null. It is passed as a parameter, not captured, because the coroutine keeps its
    // parameters while the temporary lambda is gone after this statement.
    QPointer<DownloadStatusController> self(this);
    spawn(
        [](QPointer<DownloadStatusController> self) -> QCoro::Task<void> {
            // A store error is logged and goes no further, so the refresh below runs either way.
            try {
                auto emptying = DatabaseHelper::instance().deleteAllTasks();
                co_await std::move(emptying);
            } catch (const std::exception &e) {
                qWarning("The download records could not be deleted: %s", e.what());
            }
            if (self)
                self->refresh();
        }(self),
        QStringLiteral("deleting every download"));
    // Updates the page at once, without waiting for the store.
    refresh();
}

bool DownloadStatusController::inAppDownloader() const
{
    const auto value = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUseInAppDownloader));
    // A missing or non-boolean value reads as off.
    return value && value->is_boolean() && value->get<bool>();
}

void DownloadStatusController::toggleInAppDownloader()
{
    LocalStorageCore storage;
    const QString key = QString::fromLatin1(LocalStorageCore::kUseInAppDownloader);
    const bool exists = storage.exist(key);
    qDebug().noquote() << QStringLiteral("وجود تنظیمات دانلود داخلی: ") + (exists ? "true" : "false");
    if (exists) {
        const bool shown = inAppDownloader();
        storage.save(key, !shown);
        qDebug().noquote() << (shown ? QStringLiteral("دانلود داخلی غیر فعال شد.")
                                     : QStringLiteral("دانلود داخلی فعال شد."));
    } else {
        // With nothing stored the setting reads as off, so the first toggle turns it on.
        storage.save(key, true);
        qDebug().noquote() << QStringLiteral("دانلود داخلی به صورت پیشفرض فعال شد.");
    }
    emit inAppDownloaderChanged();
    refresh();
}

void DownloadStatusController::openFile(const QString &url)
{
    const auto task = DownloadManager::instance().task(url);
    if (!task || !task->isFinished())
        return;
    const QFileInfo info(task->savePath());
    // A finished "film.mkv" opens itself; a file of a kind not listed opens its folder.
    const QString target = opensDirectly(info.fileName()) ? info.absoluteFilePath() : info.absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(target)))
        qWarning().noquote() << "Could not open " + target;
}

} // namespace kivorel
