/*
 * Logs uncaught exceptions and terminate calls with readable stack traces. recordThrowTrace()
 * stores the stack of a throw per thread, because the throwing frames are already unwound once a
 * handler runs; logUncaught() later pairs that trace with the exception's text.
 * installErrorHooks() sets up the terminate handler, which logs, flushes and aborts.
 */
#include "core/app/error_hooks.h"

#include "core/log/app_logger.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kivorel {

namespace {

constexpr int kMaxFrames = 48;

// A fixed buffer, so storing a trace allocates no memory for it; frames beyond 48 are cut off.
struct ThrowTrace {
    void *frames[kMaxFrames];
    int count = 0;
};

// Each recorded throw overwrites the last one of its own thread.
thread_local ThrowTrace t_lastThrow;

QString demangleLine(const char *symbol)
{
    // "binary(_ZN3foo3barEv+0x1c) [0x...]": demangle the part between '(' and '+'.
    QString line = QString::fromLocal8Bit(symbol);
    const int open = line.indexOf(QLatin1Char('('));
    const int plus = line.indexOf(QLatin1Char('+'), open);
    // Also covers a missing '+' and an empty name as in "(+0x1c)". For "app(_Z3foov+0x1c)", open
    // is 3 and plus is 11, so the 7 characters "_Z3foov" are taken and the line becomes
    // "app(foo()+0x1c)".
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr,
                                                                         &status),
                                                     &std::free);
    // A plain C name such as main does not demangle, and its line stays unchanged.
    if (status != 0 || !name)
        return line;
    return line.left(open + 1) + QString::fromLocal8Bit(name.get()) + line.mid(plus);
}

QString formatFrames(void *const *frames, int count, int skip)
{
    QString out;
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return out;
    // Numbering restarts after the skipped frames: with skip 2, symbols[2] is printed as #0. A
    // skip at or past count gives an empty text.
    for (int i = skip, n = 0; i < count; ++i, ++n) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QStringLiteral("#%1 ").arg(n) + demangleLine(symbols[i]);
    }
    // The strings share one block with the array, so this single call frees them all.
    std::free(symbols);
    return out;
}

[[noreturn]] void onTerminate()
{
    std::exception_ptr error = std::current_exception();
    if (error)
        logUncaught(error, QStringLiteral("terminate"));
    else
        AppLogger::instance().logError(QStringLiteral("terminate called without an exception"), currentStackTrace(1));
    // abort() runs no destructors or exit handlers, so entries still buffered must be written
    // first.
    AppLogger::instance().flush();
    std::abort();
}

} // namespace

void recordThrowTrace() { t_lastThrow.count = backtrace(t_lastThrow.frames, kMaxFrames); }

QString lastThrowStackTrace()
{
    if (t_lastThrow.count == 0)
        return currentStackTrace(2);
    // Skip the capture and the throw hook itself.
    return formatFrames(t_lastThrow.frames, t_lastThrow.count, 2);
}

QString currentStackTrace(int skipFrames)
{
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // One more frame is skipped to hide this function itself, so a caller passing 1 hides its own
    // frame too.
    return formatFrames(frames, count, skipFrames + 1);
}

QString describeException(const std::exception_ptr &error)
{
    try {
        // Rethrowing is how the type behind the pointer is reached; the pointer must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

void logUncaught(const std::exception_ptr &error, const QString &where)
{
    AppLogger::instance().logError(describeException(error) + QStringLiteral(" (") + where + QLatin1Char(')'),
                                   lastThrowStackTrace());
}

void linkThrowHook();

void installErrorHooks()
{
    linkThrowHook();
    std::set_terminate(&onTerminate);
}

} // namespace kivorel
