#pragma once

#include "test_support.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace kivorel::test {

// What a coroutine ended with: its value or the exception it threw.
template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;

    // Rethrows the coroutine's exception, if any.
    T get() const
    {
        if (error)
            std::rethrow_exception(error);
        return *value;
    }
};

template <>
struct TaskOutcome<void> {
    std::exception_ptr error;
    bool done = false;
    void get() const
    {
        if (error)
            std::rethrow_exception(error);
    }
};

namespace task_detail {
template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> out)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            out->value.emplace(co_await task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}
} // namespace task_detail

// Follows a started task; the outcome fills in while the event loop runs.
// (QCoro::waitFor never returns when the task throws.)
template <typename T>
std::shared_ptr<TaskOutcome<T>> follow(QCoro::Task<T> &&task)
{
    auto out = std::make_shared<TaskOutcome<T>>();
    task_detail::capture<T>(std::move(task), out);
    return out;
}

// Runs the event loop until the task ends; returns its outcome (done is false on timeout).
template <typename T>
TaskOutcome<T> awaitTask(QCoro::Task<T> &&task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    auto out = follow(std::move(task));
    waitUntil([&] { return out->done; }, timeout);
    return *out;
}

} // namespace kivorel::test
