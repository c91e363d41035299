/*
 * Saves session tokens, drops the vault's memory and loads again, to show where a session is kept
 * with and without a system keychain. The vault is a single shared object whose storage mode is
 * known only after load(), so settings such as the service name come first, then resetForTests(),
 * then load(). StorageTest supplies the private preferences file and switches the keychain off by
 * default.
 */
#include "storage_fixture.h"

#include "core/log/app_logger.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/preferences_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

using namespace kivorel;
using namespace kivorel::test;

namespace {

// A new run of the program: the in-memory session is gone and loaded again.
void restartRun()
{
    SessionVault::instance().resetForTests();
    awaitTask(SessionVault::instance().load()).get();
}

// Pending writes are synced first, because the value is then read through a separate QSettings
// object on the same file.
QString rawPreference(const QString &path, const QString &key)
{
    detail::syncPreferences();
    return QSettings(path, QSettings::IniFormat).value(key).toString();
}

} // namespace

class SessionVaultTest : public StorageTest { };

TEST_F(SessionVaultTest, WithoutKeychainTheSessionLivesInTheOwnerOnlyFile)
{
    QTemporaryDir docs;
    // The logger must point at the temporary directory before the vault loads, since load() writes
    // the line looked for below.
    AppLogger::instance().init(docs.path());
    SessionVault::instance().resetForTests();
    awaitTask(SessionVault::instance().load()).get();
    EXPECT_EQ(SessionVault::instance().mode(), SessionVault::Mode::PreferencesFile);
    AppLogger::instance().flush();
    const QString log = readFile(AppLogger::instance().path());
    EXPECT_TRUE(log.contains(QStringLiteral("No system keychain answered"))) << log.toStdString();

    ASSERT_TRUE(awaitTask(JwtTokenHelper().saveNewJwtTokens("tok&1", "tok&1")).get());
    // The file holds the token in quotes, while getAccessToken() gives it back without them.
    EXPECT_EQ(rawPreference(prefsPath(), "accessTokenKey"), QStringLiteral("\"tok&1\""));
    const auto perms = QFile::permissions(prefsPath());
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther));

    restartRun();
    EXPECT_TRUE(JwtTokenHelper().existJwtToken());
    EXPECT_EQ(JwtTokenHelper().getAccessToken(), QStringLiteral("tok&1"));

    JwtTokenHelper().clearJwtTokens();
    restartRun();
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
}

// Needs a Secret Service (scripts/in-session.sh starts one and says so).
TEST_F(SessionVaultTest, WithKeychainTheSessionNeverReachesTheFile)
{
    // When this variable is set, a keychain that does not answer fails the test; otherwise the
    // test is skipped.
    const bool required = qEnvironmentVariableIsSet("KIVOREL_KEYCHAIN_AVAILABLE");
    auto &vault = SessionVault::instance();
    // The process id keeps these entries apart from those of other runs and of the application.
    vault.setServiceName(QStringLiteral("kivorel-tests-%1").arg(QCoreApplication::applicationPid()));
    vault.setKeychainEnabled(true);
    vault.resetForTests();
    awaitTask(vault.load()).get();
    if (vault.mode() != SessionVault::Mode::Keychain) {
        if (required)
            FAIL() << "the session's Secret Service did not answer";
        GTEST_SKIP() << "no Secret Service in this session";
    }

    // A session left in the file by a run without keychain moves into the keychain.
    detail::preferences().setValue("refreshTokenKey", QStringLiteral("\"old\""));
    // Loading moves the old entry: it is gone from the file afterwards but still readable from the
    // vault.
    restartRun();
    EXPECT_TRUE(rawPreference(prefsPath(), "refreshTokenKey").isEmpty());
    EXPECT_EQ(vault.value("refreshTokenKey"), QStringLiteral("\"old\""));

    ASSERT_TRUE(awaitTask(JwtTokenHelper().saveNewJwtTokens("secret-1", "secret-1")).get());
    LocalStorageCore().save("userID", 42);
    EXPECT_FALSE(readFile(prefsPath()).contains(QStringLiteral("secret-1")));

    restartRun();
    EXPECT_EQ(JwtTokenHelper().getAccessToken(), QStringLiteral("secret-1"));

    EXPECT_TRUE(awaitTask(LocalStorageCore().clear()).get());
    restartRun();
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
    EXPECT_FALSE(vault.contains("refreshTokenKey"));
    // The vault outlives this test, so the name made for this process must not stay set.
    vault.setServiceName(QStringLiteral("Kivorel"));
}
