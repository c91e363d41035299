/*
 * Saves, reads, removes and clears values through LocalStorageCore and JwtTokenHelper, then checks
 * the result through the same classes, in the INI file or in its permission bits. The objects hold
 * no separate data: a temporary helper sees what another store object saved, because they work on
 * one shared set of preferences, with the access token under "accessTokenKey". Looking at the disk
 * needs an earlier syncPreferences or an awaited save, so that pending writes are there.
 * setFilePath moves the store to another file for the folder and hand-written cases.
 */
#include "storage_fixture.h"

#include "core/storage/jwt_token_helper.h"
#include "core/storage/preferences_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using namespace kivorel;
using namespace kivorel::test;
using nlohmann::json;

class LocalStorageTest : public StorageTest { };

TEST_F(LocalStorageTest, ValuesReadBackWithTheirJsonKinds)
{
    const struct {
        const char *key;
        json value;
    } cases[] = {
        {"userID", 42},           {"appURL", "http://127.0.0.1:8080/"}, {"useInAppDownloader", true},
        {"seenNotifications", 0}, {"downloadPath", "/home/u/دانلود"},   {"intKey", 7},
        {"floatKey", 7.0},        {"listKey", json::array({1, "دو"})},
    };
    LocalStorageCore store;
    for (const auto &c : cases)
        store.save(c.key, c.value);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const auto back = store.read(c.key);
        ASSERT_TRUE(back.has_value());
        // 7 and 7.0 stay apart
        EXPECT_EQ(back->is_number_integer(), c.value.is_number_integer());
        EXPECT_EQ(back->is_number_float(), c.value.is_number_float());
        // JSON numbers compare by value across kinds, so 7 == 7.0 would pass here; only the kind
        // checks above catch a float that came back as an integer.
        EXPECT_EQ(*back, c.value);
    }
    // On disk each value is its JSON text, so a text keeps its quotes.
    detail::syncPreferences();
    // A separate QSettings on the same path shows the stored text itself, before the store parses
    // it.
    QSettings raw(prefsPath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("appURL").toString(), QStringLiteral("\"http://127.0.0.1:8080/\""));
    // Written as plain "7" it would parse back as an integer.
    EXPECT_EQ(raw.value("floatKey").toString(), QStringLiteral("7.0"));
}

TEST_F(LocalStorageTest, MissingKeyReadsAsNothingAndBrokenTextThrows)
{
    LocalStorageCore store;
    EXPECT_FALSE(store.read("neverWritten").has_value());
    EXPECT_FALSE(store.exist("neverWritten"));

    // Set directly, because save would have encoded the text as valid JSON. The key then exists,
    // yet reading it must throw instead of passing for a missing value.
    detail::preferences().setValue("broken", QStringLiteral("not json {"));
    EXPECT_TRUE(store.exist("broken"));
    EXPECT_THROW(store.read("broken"), StorageFormatError);

    // Nesting deep enough to exhaust the stack when the value is copied is refused too.
    detail::preferences().setValue("deep", QString(300000, '[') + QString(300000, ']'));
    // The brackets balance, so this is well-formed JSON and only its depth can be the reason for
    // the refusal.
    EXPECT_THROW(store.read("deep"), StorageFormatError);
}

TEST_F(LocalStorageTest, ClearingTokensKeepsTheUserButClearRemovesEverything)
{
    LocalStorageCore store;
    JwtTokenHelper helper;
    store.save("userID", 42);
    store.save("appURL", "http://x/");
    ASSERT_TRUE(awaitTask(helper.saveNewJwtTokens("tok", "tok")).get());
    EXPECT_TRUE(helper.existJwtToken());
    EXPECT_EQ(helper.getAccessToken(), QStringLiteral("tok"));

    // Nothing is awaited here: the tokens must be gone for readers as soon as the call returns.
    helper.clearJwtTokens();
    EXPECT_FALSE(helper.existJwtToken());
    EXPECT_FALSE(store.exist("refreshTokenKey"));
    EXPECT_TRUE(store.exist("userID"));
    // No session is an exception, not an empty token that a caller could send by mistake.
    EXPECT_THROW(helper.getAccessToken(), NoSessionError);

    // Tokens are saved again so that clear has them to remove beside the two plain values.
    ASSERT_TRUE(awaitTask(helper.saveNewJwtTokens("tok", "tok")).get());
    EXPECT_TRUE(awaitTask(store.clear()).get());
    for (const char *key : {"userID", "appURL", "accessTokenKey", "refreshTokenKey"})
        EXPECT_FALSE(store.exist(key)) << key;
}

TEST_F(LocalStorageTest, OnlyANonEmptyTextTokenIsASession)
{
    LocalStorageCore store;
    const struct {
        const char *name;
        json token;
        bool session;
    } cases[] = {
        {"text", "abc", true},
        {"empty text", "", false},
        {"number", 12, false},
        {"null", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same key, so no row depends on the one before. The key is
        // present in all four, which shows that presence alone does not make a session.
        store.save("accessTokenKey", c.token);
        EXPECT_EQ(JwtTokenHelper().existJwtToken(), c.session);
    }
    // The last row left a JSON null under the key; removing it gives the remaining case, no key at
    // all.
    store.remove("accessTokenKey");
    EXPECT_FALSE(JwtTokenHelper().existJwtToken());
}

TEST_F(LocalStorageTest, PreferencesFileIsOwnerOnly)
{
    LocalStorageCore().save("appURL", "http://x/");
    // Waiting for the save ensures the file is written before its permissions are read.
    ASSERT_TRUE(awaitTask(LocalStorageCore().saveAndWait("userID", 42)).get());
    const auto perms = QFile::permissions(prefsPath());
    EXPECT_TRUE(perms & QFile::ReadOwner);
    // One group or other bit is enough to make the masked value non-zero and fail the check.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

// The file may be put in a folder that is not the client's (the environment names
// it): that folder's mode is left alone, while folders made for the file are private.
TEST_F(LocalStorageTest, OnlyFoldersTheClientCreatesAreMadeOwnerOnly)
{
    using P = QFile::Permission;
    // In octal, ownerOnly is 0700, shared is 0755 and fileMode is 0600.
    const QFile::Permissions ownerOnly = P::ReadOwner | P::WriteOwner | P::ExeOwner;
    const QFile::Permissions shared = ownerOnly | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    const QFile::Permissions fileMode = P::ReadOwner | P::WriteOwner;
    const auto mode = [](const QString &path) {
        // Qt adds the User* flags for the running user; only the mode bits matter here.
        return QFile::permissions(path) & ~QFile::Permissions(P::ReadUser | P::WriteUser | P::ExeUser);
    };
    const struct {
        const char *name;
        const char *existing; // a shared folder made beforehand, or none
        const char *file;
        // Folders to check after the save, relative to the temporary directory, each with the mode
        // it must then have.
        std::vector<std::pair<const char *, QFile::Permissions>> folders;
    } cases[] = {
        {"existing shared folder", "shared", "shared/preferences.ini", {{"shared", shared}}},
        {"existing folder, new one inside",
         "home",
         "home/.config/Kivorel/preferences.ini",
         {{"home", shared}, {"home/.config", ownerOnly}, {"home/.config/Kivorel", ownerOnly}}},
        {"nothing exists", nullptr, "new/inner/preferences.ini", {{"new", ownerOnly}, {"new/inner", ownerOnly}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.existing) {
            ASSERT_TRUE(QDir(m_dir.path()).mkdir(c.existing));
            // The mode given by mkdir depends on the umask of the process, so the shared mode is
            // set explicitly.
            ASSERT_TRUE(QFile::setPermissions(m_dir.filePath(c.existing), shared));
        }
        // The rows use different top folders ("shared", "home", "new"), so they can share one
        // temporary directory without meeting folders made by an earlier row.
        LocalStorageCore::setFilePath(m_dir.filePath(c.file));
        ASSERT_TRUE(awaitTask(LocalStorageCore().saveAndWait("userID", 42)).get());
        EXPECT_EQ(mode(m_dir.filePath(c.file)), fileMode);
        // In the second row "home" must still be 0755, while the two folders that the save had to
        // create below it are 0700.
        for (const auto &[folder, expected] : c.folders)
            EXPECT_EQ(mode(m_dir.filePath(folder)), expected) << folder;
    }
}

// The demo script writes "appURL" by hand; the store must read that form.
TEST_F(LocalStorageTest, ReadsAHandWrittenPreferencesFile)
{
    const QString path = m_dir.filePath("hand.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The outer quotes belong to the INI syntax and the escaped inner ones to the value, so the
    // store gets a quoted JSON text.
    f.write("[General]\nappURL=\"\\\"http://127.0.0.1:4567/\\\"\"\n");
    // Closing flushes the buffered text, so the store finds the complete file.
    f.close();
    LocalStorageCore::setFilePath(path);
    const auto url = LocalStorageCore().read("appURL");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(*url, json("http://127.0.0.1:4567/"));
}
