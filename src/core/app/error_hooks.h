#pragma once

#include <QString>

#include <exception>

namespace kivorel {

// Sends every error that nothing else catches to the log with a stack trace:
// uncaught exceptions (terminate), exceptions escaping event handlers (see
// KivorelApplication), and throws whose trace is captured where they happen.
void installErrorHooks();

// The stack of the most recent throw on this thread, or of the caller when none
// was captured. Readable once the executable exports its symbols.
QString lastThrowStackTrace();
QString currentStackTrace(int skipFrames = 1);

// Text of an exception_ptr: what() for std::exception, a fixed text otherwise.
QString describeException(const std::exception_ptr &error);

// Logs an error that escaped to the top with its trace.
void logUncaught(const std::exception_ptr &error, const QString &where);

} // namespace kivorel
