#pragma once

#include "await_task.h"
#include "demo_service_process.h"
#include "net/api_base_core.h"
#include "storage/jwt_token_helper.h"
#include "storage/local_storage_core.h"
#include "storage/session_vault.h"
#include "ui/busy_overlay.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kivorel::test {

// One demo service for the suite; a private preferences file and no keychain per test.
class NetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_demo = new DemoServiceProcess;
        ASSERT_TRUE(s_demo->start());
    }
    static void TearDownTestSuite()
    {
        delete s_demo;
        s_demo = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(demo().reset());
        LocalStorageCore::setFilePath(m_dir.filePath(QStringLiteral("preferences.ini")));
        SessionVault::instance().resetForTests();
        SessionVault::instance().setKeychainEnabled(false);
        awaitTask(SessionVault::instance().load()).get();
        LocalStorageCore().save(LocalStorageCore::kAppUrl, demo().baseUrl().toStdString());
        ApiBaseCore::setRestartHandler([this] { ++m_restarts; });
        // An error message of an earlier test would still be on screen for a while.
        BusyOverlay::instance().show();
        BusyOverlay::instance().dismiss();
    }
    void TearDown() override
    {
        ApiBaseCore::setRestartHandler({});
        ApiBaseCore::setScheduler(nullptr);
        SessionVault::instance().resetForTests();
    }

    static DemoServiceProcess &demo() { return *s_demo; }

    void signIn(const QString &token, long long userId = 42)
    {
        ASSERT_TRUE(awaitTask(JwtTokenHelper().saveNewJwtTokens(token, token)).get());
        LocalStorageCore().save(LocalStorageCore::kUserId, userId);
        ASSERT_TRUE(demo().addSession(token, userId));
    }

    static TaskOutcome<std::optional<ApiResponse>> get(const QString &path, const ApiBaseCore::Query &query = {})
    {
        return awaitTask(ApiBaseCore::create().getHTTP(path, query));
    }
    static TaskOutcome<std::optional<ApiResponse>> post(const QString &path, const nlohmann::json &body)
    {
        return awaitTask(ApiBaseCore::create().postHTTP(path, body));
    }
    // The last request the demo service received.
    static nlohmann::json lastRequest()
    {
        const auto log = demo().requests();
        return log.empty() ? nlohmann::json() : log.back();
    }

    QTemporaryDir m_dir;
    int m_restarts = 0;
    static inline DemoServiceProcess *s_demo = nullptr;
};

} // namespace kivorel::test
