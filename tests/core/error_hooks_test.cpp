// Errors nobody catches still reach the log with where they were thrown.
#include "core/app/error_hooks.h"
#include "core/app/kivorel_application.h"
#include "core/log/app_logger.h"
#include "core/util/spawn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <functional>
#include <stdexcept>

using namespace kivorel;
using namespace std::chrono_literals;

namespace hooks_fixture {
// External linkage so the trace can name it.
[[gnu::noinline]] void throwFromDeepInside() { throw std::runtime_error("slot exploded"); }
} // namespace hooks_fixture

namespace {

// Flushes first, so that lines still held by the logger are in the file. A log that cannot be
// opened reads as empty, which makes the callers' searches fail.
QString logText()
{
    AppLogger::instance().flush();
    QFile f(AppLogger::instance().path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs the event loop until done() holds; the time-out is only reached on failure.
bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition that came true in the last pass still counts.
    return done();
}

// The sleep makes the exception leave from a later turn of the event loop, after the caller of
// spawn() has moved on.
QCoro::Task<void> failLater()
{
    co_await QCoro::sleepFor(10ms);
    throw std::runtime_error("coroutine exploded");
}

} // namespace

TEST(ErrorHooks, ExceptionEscapingASlotIsLoggedWithItsThrowSiteAndTheLoopGoesOn)
{
    QTimer::singleShot(0, [] { hooks_fixture::throwFromDeepInside(); });
    bool later = false;
    // Fires after the throwing timer, so it shows that the loop survived the exception.
    QTimer::singleShot(20, [&] { later = true; });
    EXPECT_TRUE(spinUntil([&] { return later; }));
    const QString log = logText();
    // The "#0 " right after the line break ties the trace to this message, and the brackets tell
    // where the exception was caught.
    EXPECT_TRUE(log.contains(" | ERROR: slot exploded (event handler)\n#0 ")) << log.toStdString();
    EXPECT_TRUE(log.contains("throwFromDeepInside")) << "trace should name the throwing function";
    EXPECT_TRUE(log.contains("[main] Platform-level error caught and handled"));
}

TEST(ErrorHooks, ExceptionOfAnUnawaitedCoroutineIsLogged)
{
    spawn(failLater(), QStringLiteral("test coroutine"));
    // The label given to spawn() appears in the brackets. The log is read afresh on each pass
    // until the entry is there.
    EXPECT_TRUE(spinUntil([] { return logText().contains(" | ERROR: coroutine exploded (test coroutine)\n#0 "); }));
}

TEST(ErrorHooks, ViewErrorsAreLogged)
{
    QQmlEngine engine;
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &e : errors)
            AppLogger::instance().logError(e.toString());
    });
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property int x: undefinedThing.value }", QUrl("qrc:/t/Broken.qml"));
    // Creating the object evaluates the binding, which raises the warning. The property stands on
    // the second line of the source, hence ":2:" in the log.
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(logText().contains("ERROR: qrc:/t/Broken.qml:2: ReferenceError: undefinedThing is not defined"));
}

TEST(ErrorHooksDeathTest, UncaughtExceptionIsLoggedBeforeTheProcessEnds)
{
    // This style runs the binary anew for the dying statement rather than relying on a bare fork,
    // which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = AppLogger::instance().path();
    // An exception leaving a std::thread's function has no event handler above it and goes to
    // std::terminate, so the terminate hook is the last chance to log it.
    EXPECT_DEATH(
        {
            installErrorHooks();
            std::thread([] { throw std::logic_error("nobody caught me"); }).join();
        },
        "");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(" | ERROR: nobody caught me (terminate)\n#0 "));
}

// The order matters: hooks before the application object, and the log folder before the logger
// opens its file.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Set before the application object is built, as Qt picks its platform there.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    installErrorHooks();
    KivorelApplication app(argc, argv);
    // Death tests re-run this binary: the children write to the parent's log.
    QTemporaryDir docs;
    // The parent sets the variable and its children inherit it. A child finds it set and keeps the
    // parent's folder instead of its own.
    if (qEnvironmentVariableIsEmpty("KIVOREL_TEST_LOG_DIR"))
        qputenv("KIVOREL_TEST_LOG_DIR", docs.path().toUtf8());
    AppLogger::instance().init(qEnvironmentVariable("KIVOREL_TEST_LOG_DIR"));
    return RUN_ALL_TESTS();
}
