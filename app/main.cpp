#include "core/app/error_hooks.h"
#include "core/app/kivorel_application.h"
#include "core/app/process_end.h"
#include "core/app/velmorin_app.h"
#include "core/log/app_logger.h"
#include "core/net/api_base_core.h"
#include "core/platform/deep_links.h"
#include "core/platform/window_manager.h"
#include "core/storage/session_vault.h"
#include "core/util/spawn.h"
#include "playback/downloads/dialog_folder_chooser.h"
#include "playback/downloads/download_manager.h"
#include "playback/engine/mpv_library.h"
#include "playback/store/database_helper.h"
#include "shell/app/startup.h"
#include "shell/bootstrap/installation_settings.h"
#include "shell/routes/navigator.h"
#include "shell/shell_module.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DataPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_DetailsPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_ShellPlugin)

using namespace kivorel;

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// For the start-up benchmark: resident memory at the first frame of the built tree.
void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::printf("FIRST_FRAME %ld\n", residentKiB());
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
}

// For the bootstrap benchmark: from the splash screen's first frame to "/landing".
void reportBootstrap(QQuickWindow *window)
{
    auto clock = std::make_shared<QElapsedTimer>();
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [clock] { clock->start(); }, Qt::SingleShotConnection);
    QObject::connect(&Navigator::instance(), &Navigator::routesChanged, window, [clock] {
        if (!clock->isValid() || Navigator::instance().currentRoute() != QLatin1String("/landing"))
            return;
        std::printf("BOOTSTRAP_MS %.3f\n", clock->nsecsElapsed() / 1e6);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

QCoro::Task<void> startUp(QQmlApplicationEngine *engine)
{
    auto &log = AppLogger::instance();

    log.init();
    log.log(QStringLiteral("[main] 1. Logger ready"));
    InstallationSettings::warmUpTrustStore();

    // The session lives in the keychain, which answers while the event loop turns: the
    // first frame does not wait for it; the splash's home request, the first to carry
    // it, does (SessionVault::whenLoaded), and every page that reads it comes after.
    spawn(SessionVault::instance().load(), QStringLiteral("loading the session"));

    // libmpv and the libraries it brings load with the first video (MpvPlayer), so the
    // window never waits for them.
    log.log(QStringLiteral("[main] 2. Media engine initialized (%1 loads with the first video)")
                .arg(QLatin1String(mpv_library::fileName())));

    try {
        co_await DatabaseHelper::instance().initializeDatabase();
        log.log(QStringLiteral("[main] 3. Database initialized"));
    } catch (const std::exception &e) {
        log.logError(QString::fromUtf8(e.what()), lastThrowStackTrace());
        log.log(QStringLiteral("[main] 3. Database init failed (see error above)"));
    }

    log.log(QStringLiteral("[main] 4. Skip protocol (non-Windows)"));

    QQuickWindow *window = startup::createWindow(*engine);
    if (!window)
        throw std::runtime_error("the root window could not be created");
    log.log(QStringLiteral("[main] 5. Window manager initialized"));

    WindowManager::instance().setWindow(window);
    DownloadManager::instance().installInShell();
    {
        static DialogFolderChooser chooser(engine, window);
        DownloadManager::instance().setFolderChooser(&chooser);
    }
    startup::setUpWindow(window);
    log.log(QStringLiteral("[main] 6. Window ready and shown"));

    startup::configLoading();
    log.log(QStringLiteral("[main] 7. Loading config done"));

    log.log(QStringLiteral("[main] 8. Starting root application"));
    try {
        VelmorinApp::instance().build();
    } catch (...) {
        logUncaught(std::current_exception(), QStringLiteral("attaching the view tree"));
        log.log(QStringLiteral("[main] 9. Root application failed to start (see error above)"));
        throw;
    }
    log.log(QStringLiteral("[main] 9. Root application started"));

    // Tests end a run a while after start-up, however long start-up took on a busy machine.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("KIVOREL_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter > 0)
        QTimer::singleShot(quitAfter, qApp, &QCoreApplication::quit);
    if (qEnvironmentVariableIsSet("KIVOREL_REPORT_FIRST_FRAME"))
        reportFirstFrame(window);
    if (qEnvironmentVariableIsSet("KIVOREL_REPORT_BOOTSTRAP"))
        reportBootstrap(window);
}

} // namespace

int main(int argc, char *argv[])
{
    installErrorHooks();
    startup::prepareProcess();
    KivorelApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kivorel"));
    app.setOrganizationName(QStringLiteral("Kivorel"));
    SessionVault::preloadKeychainLibrary();

    // A link for a copy that is already running goes to it; this copy ends.
    const QString serverName = qEnvironmentVariableIsSet("KIVOREL_LINK_SERVER")
                                   ? qEnvironmentVariable("KIVOREL_LINK_SERVER")
                                   : DeepLinks::defaultServerName();
    const QString link = DeepLinks::linkFromArguments(app.arguments());
    if (!link.isEmpty() && DeepLinks::forwardToRunning(link, serverName))
        return 0;
    DeepLinks::instance().listen(serverName);
    if (!link.isEmpty())
        DeepLinks::instance().deliver(link); // handled once the shell subscribes

    // A forced logout rebuilds the view tree from "/".
    ApiBaseCore::setRestartHandler([] { VelmorinApp::restart(); });

    shell::install();
    auto engine = std::make_unique<QQmlApplicationEngine>();
    spawn(startUp(engine.get()), QStringLiteral("start-up"));

    const int code = app.exec();
    engine.reset();
    endPendingWork(app);
#if defined(__SANITIZE_ADDRESS__)
    keepGlDriverLoaded();
#endif
    AppLogger::instance().flush();
    checkLeaksNow();
    return code;
}
