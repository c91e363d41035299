#pragma once

#include <qcoro/qcorotask.h>

namespace kivorel {

// What the shell needs of the download manager when the window is to close.
// The manager installs itself at start-up; without one there is nothing to ask.
class ShellDownloads {
public:
    virtual ~ShellDownloads() = default;
    // Every task the manager knows: running, paused and finished.
    virtual int taskCount() const = 0;
    // Pauses the running tasks and stores every task's record.
    virtual QCoro::Task<void> pauseAndStoreAll() = 0;

    static void install(ShellDownloads *downloads);
    static ShellDownloads *installed();
};

} // namespace kivorel
