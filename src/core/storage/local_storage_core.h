#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace kivorel {

// A stored preference that is not JSON text.
class StorageFormatError : public std::runtime_error {
public:
    explicit StorageFormatError(const QString &key);
};

// The preferences store: one flat map from text keys to JSON-encoded text values,
// kept in an INI file that only its owner can read. The session tokens
// ("accessTokenKey", "refreshTokenKey") are routed to SessionVault, which keeps
// them in the system keychain when one answers.
//
// Instances are cheap handles over one process-wide store; make one wherever needed.
// Writes update the in-process copy at once; the disk write follows from the event loop.
class LocalStorageCore {
public:
    static constexpr const char *kAppUrl = "appURL";
    static constexpr const char *kAccessToken = "accessTokenKey";
    static constexpr const char *kRefreshToken = "refreshTokenKey";
    static constexpr const char *kUserId = "userID";
    static constexpr const char *kSeenNotifications = "seenNotifications";
    static constexpr const char *kDownloadPath = "downloadPath";
    static constexpr const char *kUseInAppDownloader = "useInAppDownloader";

    void save(const QString &key, const nlohmann::json &value);
    // Saves and waits until the value is on disk (or in the keychain); false on failure.
    QCoro::Task<bool> saveAndWait(QString key, nlohmann::json value);
    // Nothing when the key is missing; throws StorageFormatError when the text is not JSON.
    std::optional<nlohmann::json> read(const QString &key) const;
    bool exist(const QString &key) const;
    void remove(const QString &key);
    // Removes every key, the session included, and waits for the store.
    QCoro::Task<bool> clear();

    // The preferences file. Defaults to $KIVOREL_PREFERENCES_FILE or
    // <config>/Kivorel/preferences.ini. Tests point it at a temporary folder.
    static void setFilePath(const QString &path);
    static QString filePath();

    static bool isSecretKey(const QString &key);
};

} // namespace kivorel
