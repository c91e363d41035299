#pragma once

#include <QString>

#include <coroutine>
#include <memory>
#include <vector>

#include "playback/store/task_codec.h"

namespace kivorel::store {

// Outcome of one store operation, resolved on the event loop. Any number of
// coroutines may await it.
struct Completion {
    bool done = false;
    QString error; // empty on success
    std::vector<std::coroutine_handle<>> waiters;

    // Marks it done and resumes the waiters. Touch nothing owned by the caller
    // afterwards: a resumed coroutine may end whatever owns it.
    static void resolve(const std::shared_ptr<Completion> &c, QString error = {})
    {
        c->done = true;
        c->error = std::move(error);
        auto waiters = std::move(c->waiters);
        for (auto h : waiters)
            h.resume();
    }
};

// Holds a plain pointer: the awaiting coroutine keeps the Completion alive in a
// named local (GCC 12 may destroy a co_await operand's temporaries twice).
struct CompletionAwaiter {
    Completion *c;
    bool await_ready() const noexcept { return c->done; }
    void await_suspend(std::coroutine_handle<> h) { c->waiters.push_back(h); }
    void await_resume() const
    {
        if (!c->error.isEmpty())
            throw StoreError(c->error.toStdString());
    }
};

} // namespace kivorel::store
