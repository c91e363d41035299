#pragma once

#include "await_task.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kivorel::test {

// A private preferences file per test and a vault that never touches the keychain
// unless a test asks for it.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        LocalStorageCore::setFilePath(prefsPath());
        SessionVault::instance().resetForTests();
        SessionVault::instance().setKeychainEnabled(false);
        awaitTask(SessionVault::instance().load()).get();
    }
    void TearDown() override
    {
        SessionVault::instance().resetForTests();
        SessionVault::instance().setKeychainEnabled(false);
    }
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("config/preferences.ini")); }

    QTemporaryDir m_dir;
};

} // namespace kivorel::test
