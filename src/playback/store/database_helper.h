#pragma once

#include "playback/store/download_task_model.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel {

// The program's single access point to the download-task store "downloads" in
// the documents folder. Until initializeDatabase succeeds the store is absent:
// every operation then completes at once without effect and getAllTasks is
// empty. All calls belong on the event loop.
class DatabaseHelper {
public:
    static DatabaseHelper &instance();

    // Opens the store once per process; a second call awaits the first. Throws
    // (store::StoreError) on any failure; the store then stays absent for the run.
    QCoro::Task<void> initializeDatabase();

    // Writes the record under its url, replacing any record of that address;
    // completes when the frame is written.
    QCoro::Task<void> insertTask(DownloadTaskModel model);
    // A new list of all records in key order.
    QList<DownloadTaskModelPtr> getAllTasks() const;
    // Completes when the deletion frame is written, or at once when the address
    // is not stored.
    QCoro::Task<void> deleteTask(QString url);
    // Completes when the data file is cut to zero bytes.
    QCoro::Task<void> deleteAllTasks();

    bool isOpen() const;

    // Folder used instead of the platform's documents folder; only effective
    // before initializeDatabase (tests, portable set-ups).
    void setDocumentsFolder(const QString &folder);

    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

private:
    DatabaseHelper() = default;
};

} // namespace kivorel
