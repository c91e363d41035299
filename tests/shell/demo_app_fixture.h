#pragma once

// The whole application in its root window against the demo service, started as main()
// starts it, for window tests that go through splash, restart and sign-in.

#include "await_task.h"
#include "core/app/velmorin_app.h"
#include "core/log/app_logger.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "shell/app/startup.h"
#include "shell/routes/navigator.h"
#include "shell/shell_module.h"
#include "splash_fixture.h"
#include "test_support.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

namespace kivorel::test {

// Preferences and session vault (no keychain) from the bootstrap, log and image cache in
// docs; with a token, signed in as the demo user 42 on a session the demo knows. Sets
// window once the landing shell is up.
inline void startAppAgainstDemo(DemoBootstrap &boot, const QTemporaryDir &docs, QQmlApplicationEngine &engine,
                                QQuickWindow *&window, const QString &token = {})
{
    using namespace std::chrono_literals;
    LocalStorageCore::setFilePath(boot.preferencesPath());
    SessionVault::instance().resetForTests();
    SessionVault::instance().setKeychainEnabled(false);
    awaitTask(SessionVault::instance().load()).get();
    if (!token.isEmpty()) {
        ASSERT_TRUE(awaitTask(JwtTokenHelper().saveNewJwtTokens(token, token)).get());
        LocalStorageCore().save(LocalStorageCore::kUserId, 42);
        ASSERT_TRUE(boot.demo.addSession(token, 42));
    }
    qputenv("XDG_CACHE_HOME", docs.filePath(QStringLiteral("cache")).toUtf8());
    AppLogger::instance().init(docs.path());
    StyleConstants::loadFonts();
    shell::install();
    window = startup::createWindow(engine);
    ASSERT_NE(window, nullptr);
    startup::setUpWindow(window);
    startup::configLoading();
    VelmorinApp::instance().build();
    ASSERT_TRUE(waitUntil([] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); }, 120s));
}

} // namespace kivorel::test
