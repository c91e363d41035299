/*
 * Reads the installation's INI file, checks its values and turns them into address substitutions
 * and a TLS configuration. load either returns a filled object or throws at the first bad value.
 * The platform's CA list is shared by the whole process: warmUpTrustStore can start reading it
 * early, and sslConfiguration waits for it when there are extra certificates.
 * trustExtraCaProcessWide then makes that configuration the default.
 */
#include "shell/bootstrap/installation_settings.h"

#include "shell/bootstrap/bootstrap_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QUrl>

#include <future>
#include <mutex>

namespace kivorel {

namespace {

// An absent key and an empty value are treated alike. The key is looked up in the group the caller
// has opened.
QString required(QSettings &ini, const QString &path, const char *key)
{
    const QString value = ini.value(QLatin1String(key)).toString();
    if (value.isEmpty())
        throw BootstrapError(
            QStringLiteral("Installation setting \"%1\" is missing in %2").arg(QLatin1String(key), path));
    return value;
}

QChar requiredDigit(QSettings &ini, const QString &path, const char *key)
{
    const QString value = required(ini, path, key);
    // isDigit also accepts digits of other scripts, so the comparison with '9' limits it to ASCII.
    // "7" passes, "12" does not.
    if (value.size() != 1 || !value.at(0).isDigit() || value.at(0).unicode() > '9')
        throw BootstrapError(
            QStringLiteral("Installation setting \"%1\" in %2 must be one digit").arg(QLatin1String(key), path));
    return value.at(0);
}

// Read once per process, on a worker thread from the first call on.
const std::shared_future<QList<QSslCertificate>> &systemCaLoad()
{
    static std::once_flag started;
    static std::shared_future<QList<QSslCertificate>> list;
    // The first caller starts the thread and later ones get the same future. Nothing waits here,
    // only get() does.
    std::call_once(started, [] {
        list = std::async(std::launch::async, [] { return QSslConfiguration::systemCaCertificates(); }).share();
    });
    return list;
}

} // namespace

void InstallationSettings::warmUpTrustStore(const QString &path)
{
    // A missing file is passed over silently here; load is the one that reports it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QSettings ini(path, QSettings::IniFormat);
    // The key carries its group name because no group is opened here, unlike in load.
    if (!ini.value(QStringLiteral("bootstrap/extraCaFile")).toString().isEmpty())
        systemCaLoad();
}

QString InstallationSettings::defaultPath()
{
    // A variable that is set but empty counts as unset.
    const QString fromEnv = qEnvironmentVariable(kFileEnv);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kFileName));
}

InstallationSettings InstallationSettings::load(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        throw BootstrapError(QStringLiteral("Installation file %1 is missing or unreadable").arg(path));

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw BootstrapError(QStringLiteral("Installation file %1 cannot be read").arg(path));
    ini.beginGroup(QStringLiteral("bootstrap"));

    InstallationSettings s;
    s.configHost = required(ini, path, "configHost");
    // Only a host with an optional port: it is placed between "https://" and "/api.php/".
    const QUrl probe(QStringLiteral("https://") + s.configHost + QStringLiteral("/api.php/"), QUrl::StrictMode);
    // Slash and at sign are tested separately because the URL would still be valid with them:
    // "host/x" would add a path, and "user@host" would turn the first part into a user name.
    if (s.configHost.contains(QLatin1Char('/')) || s.configHost.contains(QLatin1Char('@')) || !probe.isValid()
        || probe.host().isEmpty())
        throw BootstrapError(QStringLiteral("Installation setting \"configHost\" in %1 is not a host").arg(path));
    s.archivePassword = required(ini, path, "archivePassword");
    s.placeholderWord = required(ini, path, "placeholderWord");
    s.placeholderReplacement = required(ini, path, "placeholderReplacement");
    s.digit = requiredDigit(ini, path, "digit");
    s.digitReplacement = requiredDigit(ini, path, "digitReplacement");

    // Optional, so an absent key gives an empty string and no error.
    s.downloadReferer = ini.value(QStringLiteral("downloadReferer")).toString().trimmed();

    const QString caFile = ini.value(QStringLiteral("extraCaFile")).toString();
    if (!caFile.isEmpty()) {
        // filePath returns an absolute caFile unchanged. A relative "ca.pem" beside /etc/app/x.ini
        // becomes /etc/app/ca.pem.
        const QString caPath = QDir(info.absolutePath()).filePath(caFile);
        // FixedString keeps wildcard characters in the path literal. A missing file and one
        // without a certificate both give an empty list.
        s.extraCaCertificates = QSslCertificate::fromPath(caPath, QSsl::Pem,
                                                          QSslCertificate::PatternSyntax::FixedString);
        if (s.extraCaCertificates.isEmpty())
            throw BootstrapError(
                QStringLiteral("Installation setting \"extraCaFile\" in %1 names no readable PEM certificate")
                    .arg(path));
    }
    return s;
}

QString InstallationSettings::substitute(QString address) const
{
    address.replace(placeholderWord, placeholderReplacement);
    // Works on the result of the first replacement, inserted text included. With word X to "a1"
    // and digit 1 to 2, "X.1" becomes "a1.1" and then "a2.2".
    address.replace(digit, digitReplacement);
    return address;
}

QSslConfiguration InstallationSettings::sslConfiguration() const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Without extra certificates the default stays as it is, and the full CA list is never waited
    // for.
    if (extraCaCertificates.isEmpty())
        return config;
    // An explicit CA list replaces the platform's on-demand roots, so they are listed too.
    const QList<QSslCertificate> &systemCas = systemCaLoad().get();
    QList<QSslCertificate> cas = config.caCertificates();
    // Prevents duplicates. Once trustExtraCaProcessWide has run, the default configuration already
    // holds these certificates, and a further call adds none of them again.
    QSet<QSslCertificate> seen(cas.cbegin(), cas.cend());
    for (const auto *list : {&systemCas, &extraCaCertificates})
        for (const auto &c : *list)
            if (!seen.contains(c)) {
                seen.insert(c);
                cas.append(c);
            }
    config.setCaCertificates(cas);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return config;
}

void InstallationSettings::trustExtraCaProcessWide() const
{
    // Connections configured from the default afterwards pick this up. Without extra certificates
    // the process default is left alone.
    if (!extraCaCertificates.isEmpty())
        QSslConfiguration::setDefaultConfiguration(sslConfiguration());
}

} // namespace kivorel
