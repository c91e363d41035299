/*
 * Reads the two links from an ini file, found through the environment variable or, if that is
 * unset or empty, beside the executable.
 */
#include "account/dashboard/social_links.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kivorel::account {

SocialLinks SocialLinks::load(const QString &path)
{
    // A missing or unreadable file gives two empty links rather than an error.
    if (path.isEmpty() || !QFileInfo(path).isReadable())
        return {};
    QSettings ini(path, QSettings::IniFormat);
    return {ini.value(QStringLiteral("links/instagram")).toString().trimmed(),
            ini.value(QStringLiteral("links/telegram")).toString().trimmed()};
}

SocialLinks SocialLinks::load()
{
    QString path = qEnvironmentVariable("KIVOREL_INSTALLATION_FILE");
    if (path.isEmpty())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kivorel-installation.ini"));
    return load(path);
}

} // namespace kivorel::account
