#pragma once

#include <QChar>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

namespace kivorel {

// Values supplied with an installation, never built into the program: where the
// bootstrap configuration lives, the archive password, the two substitutions
// applied to the discovered address, and optionally one more CA to trust.
//
// INI file, group [bootstrap]:
//   configHost=host[:port]          configuration address is https://HOST/api.php/
//   archivePassword=...
//   placeholderWord=...             replaced everywhere by placeholderReplacement
//   placeholderReplacement=...
//   digit=N                         then every N is replaced by digitReplacement
//   digitReplacement=M
//   extraCaFile=ca.pem              optional; relative paths start at the INI's folder
//   downloadReferer=https://...     optional; the "Referer" of in-app downloads
// QSettings syntax: quote a value that holds a comma, a semicolon or a backslash.
// Path: $KIVOREL_INSTALLATION_FILE, else kivorel-installation.ini beside the executable.
struct InstallationSettings {
    static constexpr const char *kFileEnv = "KIVOREL_INSTALLATION_FILE";
    static constexpr const char *kFileName = "kivorel-installation.ini";

    QString configHost;
    QString archivePassword;
    QString placeholderWord;
    QString placeholderReplacement;
    QChar digit;
    QChar digitReplacement;
    QList<QSslCertificate> extraCaCertificates;
    QString downloadReferer;

    // $KIVOREL_INSTALLATION_FILE when set, else kFileName beside the executable.
    static QString defaultPath();

    // Throws BootstrapError naming the file and the missing or bad setting (never its value).
    static InstallationSettings load(const QString &path);
    static InstallationSettings load() { return load(defaultPath()); }

    // The two substitutions, in order: placeholder word, then the digit.
    QString substitute(QString address) const;

    // The platform's trusted CAs plus the extra ones, with normal peer verification.
    QSslConfiguration sslConfiguration() const;

    // With an extra CA the platform's CA list must be read in full, which takes a few
    // hundred milliseconds: start-up begins that on a worker thread so the first
    // bootstrap finds it ready. Does nothing when the installation names no extra CA.
    static void warmUpTrustStore(const QString &path);
    static void warmUpTrustStore() { warmUpTrustStore(defaultPath()); }

    // Makes every connection of this process trust the extra CAs too (start-up,
    // so the service client reaches a host signed by them).
    void trustExtraCaProcessWide() const;
};

} // namespace kivorel
