#include "qml_warnings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QNetworkReply>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// A request still in flight when the tests end would leave its caller, a coroutine,
// waiting for ever on a reply the manager deletes with the application: each ends as
// cancelled and its caller, resumed by a queued call on the reply, runs to its end now.
void endPendingReplies(QCoreApplication &app)
{
    for (int round = 0; round < 10; ++round) {
        const auto replies = app.findChildren<QNetworkReply *>();
        bool pending = false;
        for (QNetworkReply *reply : replies) {
            if (!reply->isFinished()) {
                pending = true;
                reply->abort();
            }
        }
        for (QNetworkReply *reply : replies)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        if (!pending && app.findChildren<QNetworkReply *>().size() == replies.size())
            break;
    }
}

// The GL driver is unloaded as the display closes, before LeakSanitizer looks at the
// process: its own leaks would then show under no name and could not be suppressed.
// Kept loaded, they are reported, and suppressed, under the driver's name.
void keepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            const char *name = info->dlpi_name;
            const size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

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
    endPendingReplies(app);
    keepGlDriverLoaded();
    kivorel::test::removeQmlWarningGuard();
    return result;
}
