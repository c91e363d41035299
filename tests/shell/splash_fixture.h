#pragma once

#include "await_task.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "demo_service_process.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kivorel::test {

// The demo service with its TLS configuration host (a throw-away CA made for the
// suite), and an installation file that points the client at it.
class DemoBootstrap {
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        if (m_ca.isEmpty()) {
            QProcess certs;
            certs.start(QStringLiteral(KIVOREL_CERT_SCRIPT), {m_dir.filePath(QStringLiteral("certs"))});
            if (!certs.waitForFinished(60000) || certs.exitCode() != 0)
                return false;
            m_ca = m_dir.filePath(QStringLiteral("certs/ca.pem"));
        }
        qputenv("KIVOREL_DEMO_ARCHIVE_PASSWORD", "demo-archive-password");
        const QString certs = m_dir.filePath(QStringLiteral("certs/"));
        if (!demo.start({QStringLiteral("--tls-cert"), certs + QStringLiteral("server.pem"),
                         QStringLiteral("--tls-key"), certs + QStringLiteral("server.key")}))
            return false;
        return writeInstallation(demo.tlsHost());
    }

    // The installation file; the digit picked is absent from the loopback address.
    bool writeInstallation(const QString &configHost)
    {
        const QString final = QStringLiteral("127.0.0.1:%1").arg(demo.port());
        QChar digit;
        for (QChar d : QStringLiteral("986543"))
            if (!final.contains(d)) {
                digit = d;
                break;
            }
        QFile ini(m_dir.filePath(QStringLiteral("installation.ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        ini.write(QStringLiteral("[bootstrap]\nconfigHost=%1\narchivePassword=demo-archive-password\n"
                                 "placeholderWord=kivorel-demo-host\nplaceholderReplacement=127.0.0.1\n"
                                 "digit=%2\ndigitReplacement=7\nextraCaFile=%3\n"
                                 "downloadReferer=https://dl.kivorel-demo.invalid/\n")
                      .arg(configHost, QString(digit), m_ca)
                      .toUtf8());
        ini.close();
        qputenv("KIVOREL_INSTALLATION_FILE", QFile::encodeName(ini.fileName()));
        return true;
    }

    QString caPath() const { return m_ca; }
    QString preferencesPath() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }

    DemoServiceProcess demo;

private:
    QTemporaryDir m_dir;
    QString m_ca;
};

// How many requests for a path the demo service received since its last reset.
inline int requestsFor(const DemoServiceProcess &demo, const std::string &path)
{
    int n = 0;
    for (const auto &r : demo.requests())
        if (r.value("path", std::string()) == path)
            ++n;
    return n;
}

} // namespace kivorel::test
