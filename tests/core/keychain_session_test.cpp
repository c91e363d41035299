// Run by scripts/keyring-session.sh in a session whose keyring was never unlocked:
// the Secret Service answers reads but never keeps a write.
#include "storage_fixture.h"

#include "core/log/app_logger.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/preferences_file.h"

#include <QCoreApplication>
#include <QSettings>

using namespace kivorel;
using namespace kivorel::test;
using namespace std::chrono_literals;

namespace {

// A new run of the program; fails the test when loading does not end.
void restartRun()
{
    SessionVault::instance().resetForTests();
    const auto loaded = awaitTask(SessionVault::instance().load(), 15s);
    ASSERT_TRUE(loaded.done) << "loading the session never ended";
}

QString rawPreference(const QString &path, const QString &key)
{
    detail::syncPreferences();
    return QSettings(path, QSettings::IniFormat).value(key).toString();
}

} // namespace

class KeychainSessionTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        m_state = qEnvironmentVariable("KIVOREL_KEYRING_STATE");
        if (m_state.isEmpty())
            GTEST_SKIP() << "needs scripts/keyring-session.sh";
        ASSERT_TRUE(m_docs.isValid());
        AppLogger::instance().init(m_docs.path());
        auto &vault = SessionVault::instance();
        vault.setServiceName(QStringLiteral("kivorel-tests-%1").arg(QCoreApplication::applicationPid()));
        vault.setKeychainEnabled(true);
        vault.setJobTimeout(1500ms);
    }
    void TearDown() override
    {
        SessionVault::instance().setServiceName(QStringLiteral("Kivorel"));
        SessionVault::instance().setJobTimeout(5000ms);
        StorageTest::TearDown();
    }
    QString log() const
    {
        AppLogger::instance().flush();
        return readFile(AppLogger::instance().path());
    }

    QString m_state;
    QTemporaryDir m_docs;
};

TEST_F(KeychainSessionTest, ASessionLeftInTheFileSurvivesAKeychainThatNeverKeepsIt)
{
    // Left by an earlier run without a keychain.
    detail::preferences().setValue("accessTokenKey", QStringLiteral("\"left\""));
    detail::preferences().setValue("refreshTokenKey", QStringLiteral("\"left\""));
    detail::syncPreferences();

    restartRun();
    auto &vault = SessionVault::instance();
    EXPECT_EQ(vault.mode(), SessionVault::Mode::PreferencesFile);
    EXPECT_EQ(JwtTokenHelper().getAccessToken(), QStringLiteral("left"));
    EXPECT_EQ(rawPreference(prefsPath(), "accessTokenKey"), QStringLiteral("\"left\""));
    EXPECT_EQ(rawPreference(prefsPath(), "refreshTokenKey"), QStringLiteral("\"left\""));
    // A refusal may come before or after the time-out, depending on how long the
    // keyring takes to find out that no prompt can show; a locked keyring never answers.
    const QString why = m_state == QLatin1String("locked") ? QStringLiteral("did not answer within 1500 ms")
                                                           : QString();
    EXPECT_TRUE(log().contains(why + QStringLiteral("; the session is kept in the owner-only preferences file")))
        << log().toStdString();

    // The next run is still signed in.
    restartRun();
    EXPECT_TRUE(JwtTokenHelper().existJwtToken());
    EXPECT_EQ(JwtTokenHelper().getAccessToken(), QStringLiteral("left"));
}

TEST_F(KeychainSessionTest, ASignInSurvivesAKeychainThatNeverKeepsIt)
{
    restartRun();
    // Reads answer "not found", so the run starts out trusting the keychain.
    const auto saved = awaitTask(JwtTokenHelper().saveNewJwtTokens("fresh", "fresh"), 15s);
    ASSERT_TRUE(saved.done) << "saving the session never ended";
    EXPECT_TRUE(saved.get());
    EXPECT_EQ(SessionVault::instance().mode(), SessionVault::Mode::PreferencesFile);
    EXPECT_EQ(rawPreference(prefsPath(), "accessTokenKey"), QStringLiteral("\"fresh\""));

    restartRun();
    EXPECT_EQ(JwtTokenHelper().getAccessToken(), QStringLiteral("fresh"));

    JwtTokenHelper().clearJwtTokens();
    restartRun();
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
}

// A keyring that never answers costs one time-out per process: later runs of the vault
// go straight to the file, and the log says so once.
TEST_F(KeychainSessionTest, AfterOneTimeOutTheKeychainIsNotAskedAgain)
{
    if (m_state != QLatin1String("locked"))
        GTEST_SKIP() << "only a locked keyring lets a job time out";
    detail::preferences().setValue("accessTokenKey", QStringLiteral("\"left\""));
    detail::preferences().setValue("refreshTokenKey", QStringLiteral("\"left\""));
    detail::syncPreferences();
    restartRun();
    ASSERT_EQ(SessionVault::instance().mode(), SessionVault::Mode::PreferencesFile);

    // Asked again, the keychain would hold the load for a minute.
    SessionVault::instance().setJobTimeout(60s);
    SessionVault::instance().resetForTests();
    const auto loaded = awaitTask(SessionVault::instance().load(), 15s);
    ASSERT_TRUE(loaded.done) << "the silent keychain was asked again";
    EXPECT_EQ(SessionVault::instance().mode(), SessionVault::Mode::PreferencesFile);
    EXPECT_EQ(JwtTokenHelper().getAccessToken(), QStringLiteral("left"));
    const auto saved = awaitTask(JwtTokenHelper().saveNewJwtTokens("fresh", "fresh"), 15s);
    ASSERT_TRUE(saved.done);
    EXPECT_EQ(rawPreference(prefsPath(), "accessTokenKey"), QStringLiteral("\"fresh\""));
    EXPECT_EQ(log().count(QStringLiteral("the session is kept in the owner-only preferences file")), 1)
        << log().toStdString();
}
