#include "core/util/spawn.h"

#include "core/app/error_hooks.h"

namespace kivorel {

namespace {

QCoro::Task<void> guarded(QCoro::Task<void> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        logUncaught(std::current_exception(), what);
    }
}

} // namespace

void spawn(QCoro::Task<void> &&task, const QString &what)
{
    // The guarded task's frame owns the inner task and runs to completion by itself.
    guarded(std::move(task), what);
}

} // namespace kivorel
