#pragma once

class QCoreApplication;

namespace kivorel {

// What a program does once its event loop has stopped, before the application goes:
// each network reply still in flight ends as cancelled, and the coroutines waiting on
// it or on another queued answer run to their end now instead of waiting for ever in
// frames nobody frees.
void endPendingWork(QCoreApplication &app);

// The GL driver is unloaded as the display closes, before LeakSanitizer looks at the
// process: its own leaks would then show under no name and could not be suppressed.
// Kept loaded, they are reported, and suppressed, under the driver's name.
void keepGlDriverLoaded();

// Under LeakSanitizer: looks for leaks now, once the event loop has stopped and every
// thread waits, and not again at exit. At exit the threads Qt's teardown is ending can
// lose their stacks while the checker reads them, and the checker itself then crashes.
void checkLeaksNow();

} // namespace kivorel
