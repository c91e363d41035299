#include "qml_warnings.h"

#include "core/app/process_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

// One QGuiApplication for every test binary; tests drive its event loop.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Outside Xvfb the logic tests still run; GUI tests need the real display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kivorel::test::installQmlWarningGuard();
    const int result = RUN_ALL_TESTS();
    kivorel::endPendingWork(app);
    kivorel::keepGlDriverLoaded();
    kivorel::test::removeQmlWarningGuard();
    kivorel::checkLeaksNow();
    return result;
}
