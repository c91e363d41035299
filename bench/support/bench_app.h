#pragma once

// The start every window bench against the demo shares; header-only, as only those
// benches link the shell and the demo harness.

#include "bench_window.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/style/style_constants.h"
#include "core/util/spawn.h"
#include "demo_service_process.h"
#include "shell/shell_module.h"

#include <QTemporaryDir>

#include <cstdio>

namespace kivorel::bench {

// Before the application object: the image cache in `dir`, and an offscreen window
// when no display is given.
inline void prepareEnvironment(const QTemporaryDir &dir)
{
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline QCoro::Task<void> saveBenchSession(bool *done)
{
    JwtTokenHelper helper;
    auto save = helper.saveNewJwtTokens(QStringLiteral("bench"), QStringLiteral("bench"));
    *done = co_await std::move(save);
}

// Starts the demo, points the client's settings in `dir` at it, signs in as its user 42,
// and installs the fonts and the pages. False (said on stderr) when the demo does not start.
inline bool startSignedInAgainstDemo(const QTemporaryDir &dir, test::DemoServiceProcess &demo)
{
    if (!demo.start()) {
        std::fprintf(stderr, "demo service did not start\n");
        return false;
    }
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().setKeychainEnabled(false);
    LocalStorageCore().save(LocalStorageCore::kAppUrl, demo.baseUrl().toStdString());
    LocalStorageCore().save(LocalStorageCore::kUserId, 42);
    demo.addSession(QStringLiteral("bench"), 42);
    bool saved = false;
    spawn(saveBenchSession(&saved));
    waitFor([&] { return saved; });
    StyleConstants::loadFonts();
    shell::install();
    return true;
}

} // namespace kivorel::bench
