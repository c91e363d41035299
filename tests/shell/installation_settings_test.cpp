/*
 * Checks how InstallationSettings loads its ini file, rejects bad ones, finds its default path and
 * rewrites text. The loading tests start from one complete ini text, change it where needed, write
 * it to a temporary directory and pass the path to load(). Failures are expected as
 * BootstrapError.
 */
#include "bootstrap_fixtures.h"
#include "shell/bootstrap/bootstrap_error.h"
#include "shell/bootstrap/installation_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kivorel::BootstrapError;
using kivorel::InstallationSettings;

namespace {

// Ends with a newline, so a test can append a further setting as a line of its own.
const char *const kComplete = "[bootstrap]\n"
                              "configHost=127.0.0.1:8443\n"
                              "archivePassword=K1234Z\n"
                              "placeholderWord=PLACEHOLDER\n"
                              "placeholderReplacement=api\n"
                              "digit=7\n"
                              "digitReplacement=4\n";

// The file is closed when this returns, so the text is on disk before load() opens it. The
// directory must outlive the load, since it deletes its contents when destroyed.
QString writeIni(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("kivorel-installation.ini"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}

} // namespace

TEST(InstallationSettings, ReadsEverySettingAndTheExtraCaBesideTheFile)
{
    QTemporaryDir dir;
    kivorel::test::makeCerts(dir.filePath(QStringLiteral("certs")));
    // The CA path is relative and resolves against the directory of the ini file, not the working
    // directory.
    const auto s = InstallationSettings::load(writeIni(dir, QByteArray(kComplete) + "extraCaFile=certs/ca.pem\n"));
    EXPECT_EQ(s.configHost, QStringLiteral("127.0.0.1:8443"));
    EXPECT_EQ(s.archivePassword, QStringLiteral("K1234Z"));
    EXPECT_EQ(s.placeholderWord, QStringLiteral("PLACEHOLDER"));
    EXPECT_EQ(s.placeholderReplacement, QStringLiteral("api"));
    EXPECT_EQ(s.digit, QLatin1Char('7'));
    EXPECT_EQ(s.digitReplacement, QLatin1Char('4'));
    ASSERT_EQ(s.extraCaCertificates.size(), 1);
    EXPECT_TRUE(s.sslConfiguration().caCertificates().contains(s.extraCaCertificates.first()));
    EXPECT_EQ(s.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
}

TEST(InstallationSettings, MissingOrBadSettingsFail)
{
    // Matches the key together with its '=', so dropping "digit" keeps the "digitReplacement"
    // line. Cases with a bad value drop the good line first, which leaves the bad one as the only
    // value for its key.
    const auto without = [](const char *key) {
        QByteArray text;
        for (const QByteArray &line : QByteArray(kComplete).split('\n'))
            if (!line.startsWith(QByteArray(key) + '='))
                text += line + '\n';
        return text;
    };
    // The last two cases differ in kind: one names a CA file that does not exist, the other names
    // the ini file itself, which exists but holds no certificate.
    const struct {
        const char *name;
        QByteArray ini;
    } cases[] = {
        {"no configHost", without("configHost")},
        {"no archivePassword", without("archivePassword")},
        {"no placeholderWord", without("placeholderWord")},
        {"no placeholderReplacement", without("placeholderReplacement")},
        {"no digit", without("digit")},
        {"no digitReplacement", without("digitReplacement")},
        {"host with a path", without("configHost") + "configHost=example.test/x\n"},
        {"host with user", without("configHost") + "configHost=me@example.test\n"},
        {"two digits", without("digit") + "digit=12\n"},
        {"not a digit", without("digitReplacement") + "digitReplacement=x\n"},
        {"other group", QByteArray(kComplete).replace("[bootstrap]", "[other]")},
        {"missing CA file", QByteArray(kComplete) + "extraCaFile=nowhere.pem\n"},
        {"CA file not PEM", QByteArray(kComplete) + "extraCaFile=kivorel-installation.ini\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so no file is left over from the one before.
        QTemporaryDir dir;
        EXPECT_THROW(InstallationSettings::load(writeIni(dir, c.ini)), BootstrapError);
    }
    EXPECT_THROW(InstallationSettings::load(QStringLiteral("/nonexistent/kivorel-installation.ini")), BootstrapError);
    EXPECT_THROW(InstallationSettings::load(QString()), BootstrapError);
}

TEST(InstallationSettings, ErrorsNeverShowThePassword)
{
    QTemporaryDir dir;
    // The password line stays valid and the load fails on the two-character digit, so the password
    // is in the file being read when the message is made.
    const QByteArray ini = QByteArray(kComplete).replace("digit=7", "digit=77");
    try {
        InstallationSettings::load(writeIni(dir, ini));
        FAIL() << "expected a failure";
    } catch (const BootstrapError &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("K1234Z")));
    }
}

TEST(InstallationSettings, PathComesFromTheEnvironmentWhenSet)
{
    qputenv(InstallationSettings::kFileEnv, "/somewhere/else.ini");
    EXPECT_EQ(InstallationSettings::defaultPath(), QStringLiteral("/somewhere/else.ini"));
    // The variable belongs to the whole process, so it is removed before the fallback is checked.
    // EXPECT rather than ASSERT above lets this run even after a mismatch.
    qunsetenv(InstallationSettings::kFileEnv);
    EXPECT_TRUE(InstallationSettings::defaultPath().endsWith(QStringLiteral("/kivorel-installation.ini")));
}

// The word contains the digit, so the order shows: "x7" becomes "y" first, then the remaining "77"
// becomes "44". With the digit first, "x7" would turn into "x4" and the word would no longer be
// found.
TEST(InstallationSettings, SubstitutesTheWordBeforeTheDigit)
{
    InstallationSettings s;
    s.placeholderWord = QStringLiteral("x7");
    s.placeholderReplacement = QStringLiteral("y");
    s.digit = QLatin1Char('7');
    s.digitReplacement = QLatin1Char('4');
    EXPECT_EQ(s.substitute(QStringLiteral("https://x7.test/x7/77")), QStringLiteral("https://y.test/y/44"));
    // Text with neither the word nor the digit comes back unchanged.
    EXPECT_EQ(s.substitute(QStringLiteral("https://a.test/")), QStringLiteral("https://a.test/"));
}
