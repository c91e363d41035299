/*
 * Lets a plain synchronous test wait for a QCoro task and take its result or its exception, and
 * declares the helpers for records and store files. run() starts capture(), which awaits the task
 * and notes the ending in an Outcome; run() then spins that Outcome's event loop if the task is
 * still pending.
 */
#pragma once

#include "playback/store/download_task_model.h"
#include "playback/store/task_store.h"

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace kivorel::test {

namespace detail {
struct Outcome {
    bool done = false;
    std::exception_ptr error;
    QEventLoop loop;
};

// Writes through pointers into run()'s stack frame, so run() must not return before done is set.
template <typename T, typename Slot>
QCoro::Task<void> capture(QCoro::Task<T> task, Slot *slot, Outcome *outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            *slot = co_await task;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    outcome->loop.quit();
}
} // namespace detail

// Runs the event loop until the task ends; rethrows its error (QCoro::waitFor
// never returns when the task throws).
template <typename T>
T run(QCoro::Task<T> &&task)
{
    detail::Outcome outcome;
    if constexpr (std::is_void_v<T>) {
        int unused = 0;
        detail::capture<T>(std::move(task), &unused, &outcome);
        // A task that ended without suspending has already called quit(), which has no effect on a
        // loop that is not running; exec() would then wait forever.
        if (!outcome.done)
            outcome.loop.exec();
        if (outcome.error)
            std::rethrow_exception(outcome.error);
    } else {
        // The optional spares T a default constructor.
        std::optional<T> result;
        detail::capture<T>(std::move(task), &result, &outcome);
        if (!outcome.done)
            outcome.loop.exec();
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        return std::move(*result);
    }
}

DownloadTaskModel makeTask(const QString &url, qint64 downloaded = 0,
                           const QString &savePath = QStringLiteral("/dl/f.mkv"));
std::shared_ptr<TaskStore> openStore(const QString &folder);
QByteArray fileBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
qint64 fileSize(const QString &path);
QByteArray fromHex(const char *hex);
// The urls of all records, in the order the store hands them out.
QStringList urls(const TaskStore &store);

} // namespace kivorel::test
