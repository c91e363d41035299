/*
 * Routes each preference by its key: the two token keys go to SessionVault, the rest to one
 * process-wide QSettings object over an INI file. Values become JSON text on the way in and are
 * parsed on the way out. The QSettings object is made at first use from the path filePath() gives
 * at that moment, and setFilePath() drops it so that the next use opens the new path.
 */
#include "core/storage/local_storage_core.h"

#include "core/storage/preferences_file.h"
#include "core/storage/session_vault.h"
#include "core/util/bounded_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace kivorel {

namespace {

QString &configuredPath()
{
    static QString path;
    return path;
}

// Empty until detail::preferences() fills it, and again after setFilePath().
std::unique_ptr<QSettings> &store()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

// Folders the client creates for the file are the user's alone; a folder that
// already exists (the home folder, a shared one named in the environment) keeps its mode.
void makeFolders(const QString &folder)
{
    QStringList missing;
    // Climbs to the nearest existing ancestor, prepending so that parents are created before
    // children: if only /a exists, /a/b/c gives /a/b, then /a/b/c.
    for (QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(dir);) {
        missing.prepend(dir);
        const QString parent = QFileInfo(dir).absolutePath();
        // A root folder is its own parent; without this stop the loop would never end there.
        if (parent == dir)
            break;
        dir = parent;
    }
    for (const QString &dir : std::as_const(missing))
        QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void makeOwnerOnly(const QString &path)
{
    const QFileInfo info(path);
    makeFolders(info.absolutePath());
    if (!info.exists()) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner))
            f.close();
    }
    // The mode passed to open() applies only to a newly created file, so this call also narrows
    // one that was already there.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// The text abc is stored with its JSON quotes and the number 5 without, which lets read() restore
// the type. dump() throws on a string that is not valid UTF-8.
QString encodedText(const nlohmann::json &value) { return QString::fromStdString(value.dump()); }

} // namespace

namespace detail {

QSettings &preferences()
{
    auto &s = store();
    if (!s) {
        const QString path = LocalStorageCore::filePath();
        // Created before QSettings writes it, so the secret fallback never sits in a
        // file others can read; QSettings keeps the permissions of an existing file.
        makeOwnerOnly(path);
        s = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *s;
}

bool syncPreferences()
{
    auto &s = preferences();
    s.sync();
    // Set again after the write, so the mode holds even if sync() put a new file in place of the
    // old one.
    QFile::setPermissions(s.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    return s.status() == QSettings::NoError;
}

} // namespace detail

StorageFormatError::StorageFormatError(const QString &key)
    : std::runtime_error("Stored preference is not JSON: " + key.toStdString())
{
}

void LocalStorageCore::setFilePath(const QString &path)
{
    // Pending values are flushed to the old file before the path changes. A reference obtained
    // earlier from detail::preferences() dangles after the reset.
    if (store()) {
        store()->sync();
        store().reset();
    }
    configuredPath() = path;
}

QString LocalStorageCore::filePath()
{
    // A path set in the process wins over the environment variable, which wins over the default
    // location.
    if (!configuredPath().isEmpty())
        return configuredPath();
    const QString fromEnv = qEnvironmentVariable("KIVOREL_PREFERENCES_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Kivorel/preferences.ini");
}

bool LocalStorageCore::isSecretKey(const QString &key)
{
    return key == QLatin1String(kAccessToken) || key == QLatin1String(kRefreshToken);
}

void LocalStorageCore::save(const QString &key, const nlohmann::json &value)
{
    if (isSecretKey(key)) {
        SessionVault::instance().storeLater(key, encodedText(value));
        return;
    }
    detail::preferences().setValue(key, encodedText(value)); // QSettings syncs from the event loop
}

QCoro::Task<bool> LocalStorageCore::saveAndWait(QString key, nlohmann::json value)
{
    if (isSecretKey(key)) {
        const QString encoded = encodedText(value);
        const bool stored = co_await SessionVault::instance().store(key, encoded);
        co_return stored;
    }
    detail::preferences().setValue(key, encodedText(value));
    co_return detail::syncPreferences();
}

std::optional<nlohmann::json> LocalStorageCore::read(const QString &key) const
{
    QString text;
    if (isSecretKey(key)) {
        auto &vault = SessionVault::instance();
        // Asked first so that a missing key returns nothing instead of reaching the parser.
        if (!vault.contains(key))
            return std::nullopt;
        text = vault.value(key);
    } else {
        const QVariant v = detail::preferences().value(key);
        if (!v.isValid())
            return std::nullopt;
        text = v.toString();
    }
    auto value = parseBoundedJson(text.toStdString());
    if (value.is_discarded())
        throw StorageFormatError(key);
    if (value.is_null())
        return std::nullopt; // a stored JSON null reads like a missing key
    return value;
}

bool LocalStorageCore::exist(const QString &key) const
{
    // Looks only for the key and never parses the value, so a stored JSON null exists here
    // although read() returns nothing for it.
    if (isSecretKey(key))
        return SessionVault::instance().contains(key);
    return detail::preferences().contains(key);
}

void LocalStorageCore::remove(const QString &key)
{
    if (isSecretKey(key)) {
        SessionVault::instance().eraseLater(key);
        return;
    }
    detail::preferences().remove(key);
}

QCoro::Task<bool> LocalStorageCore::clear()
{
    auto &vault = SessionVault::instance();
    // Each step runs even when an earlier one reports failure, and the results are combined only
    // at the end, so one failed erase does not keep the other data in place.
    const bool accessGone = co_await vault.erase(QString::fromLatin1(kAccessToken));
    const bool refreshGone = co_await vault.erase(QString::fromLatin1(kRefreshToken));
    detail::preferences().clear();
    const bool synced = detail::syncPreferences();
    co_return accessGone &&refreshGone &&synced;
}

} // namespace kivorel
