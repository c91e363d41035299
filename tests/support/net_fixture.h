#pragma once

#include "await_task.h"
#include "core/net/api_base_core.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/ui/busy_overlay.h"
#include "demo_service_process.h"
#include "fake_network.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kivorel::test {

// A private preferences file and no keychain per test; the client talks to `baseUrl`.
class ClientTest : public ::testing::Test {
protected:
    void setUpClient(const QString &baseUrl)
    {
        ASSERT_TRUE(m_dir.isValid());
        LocalStorageCore::setFilePath(m_dir.filePath(QStringLiteral("preferences.ini")));
        SessionVault::instance().resetForTests();
        SessionVault::instance().setKeychainEnabled(false);
        awaitTask(SessionVault::instance().load()).get();
        LocalStorageCore().save(LocalStorageCore::kAppUrl, baseUrl.toStdString());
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

    // The client's own session; the service side is the subclass's business.
    static void storeSession(const QString &token, long long userId)
    {
        ASSERT_TRUE(awaitTask(JwtTokenHelper().saveNewJwtTokens(token, token)).get());
        LocalStorageCore().save(LocalStorageCore::kUserId, userId);
    }

    static TaskOutcome<std::optional<ApiResponse>> get(const QString &path, const ApiBaseCore::Query &query = {})
    {
        return awaitTask(ApiBaseCore::create().getHTTP(path, query));
    }
    static TaskOutcome<std::optional<ApiResponse>> post(const QString &path, const nlohmann::json &body)
    {
        return awaitTask(ApiBaseCore::create().postHTTP(path, body));
    }

    QTemporaryDir m_dir;
    int m_restarts = 0;
};

// Canned answers made in the test process (see FakeNetwork); a fresh network per test.
class FakeNetTest : public ClientTest {
protected:
    void SetUp() override { setUpClient(FakeNetwork::baseUrl()); }

    void signIn(const QString &token, long long userId = 42) { storeSession(token, userId); }

    FakeNetwork &net() { return m_net; }
    nlohmann::json requests() const { return m_net.requests(); }
    // The last request the network received.
    nlohmann::json lastRequest() const
    {
        const auto log = m_net.requests();
        return log.empty() ? nlohmann::json() : log.back();
    }

    FakeNetwork m_net;
};

// One demo service for the suite, for the tests that need a whole service.
class NetTest : public ClientTest {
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
        ASSERT_TRUE(demo().reset());
        setUpClient(demo().baseUrl());
    }

    static DemoServiceProcess &demo() { return *s_demo; }
    static nlohmann::json requests() { return demo().requests(); }

    void signIn(const QString &token, long long userId = 42)
    {
        storeSession(token, userId);
        ASSERT_TRUE(demo().addSession(token, userId));
    }

    // The last request the demo service received.
    static nlohmann::json lastRequest()
    {
        const auto log = demo().requests();
        return log.empty() ? nlohmann::json() : log.back();
    }

    static inline DemoServiceProcess *s_demo = nullptr;
};

} // namespace kivorel::test
