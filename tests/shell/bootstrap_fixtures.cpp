/*
 * Makes certificates, zip archives and scrambled addresses for tests, and runs a loopback HTTP or
 * HTTPS server on a second thread. An archive is written by one of two writers, chosen by its
 * encryption, inside a temporary directory, and is handed back as bytes. Failed steps are recorded
 * as non-fatal expectations, so a helper still returns and its caller goes on with whatever came
 * back. The server has no port until it is started, and destroying it ends its thread.
 */
#include "bootstrap_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>
#include <zip.h>

#include <algorithm>
#include <chrono>

namespace kivorel::test {

CertSet makeCerts(const QString &dir)
{
    QProcess p;
    p.start(QStringLiteral("bash"), {QStringLiteral(KIVOREL_CERT_SCRIPT), dir});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QDir d(dir);
    return {d.filePath("ca.pem"), d.filePath("server.pem"), d.filePath("server.key")};
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray makeLibzip(const QString &path, const std::vector<ZipEntry> &entries, ZipCrypt crypt,
                      const std::string &password)
{
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    if (!za)
        return {};
    // Entries are stored uncompressed, and encryption is set per entry, so it needs the index that
    // zip_file_add returned.
    for (const auto &e : entries) {
        // The buffer must live until zip_close; libzip copies nothing before then.
        zip_source_t *src = zip_source_buffer(za, e.content.constData(), zip_uint64_t(e.content.size()), 0);
        const zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << zip_strerror(za);
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (crypt == ZipCrypt::Aes256) {
            EXPECT_EQ(zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, password.c_str()), 0)
                << zip_strerror(za);
        }
    }
    // The archive is written here, so the file can be read back only afterwards.
    EXPECT_EQ(zip_close(za), 0);
    return readAll(path);
}

QByteArray makeClassic(const QString &dir, const std::vector<ZipEntry> &entries, const std::string &password)
{
    QStringList args{QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("-P"), QString::fromStdString(password),
                     QDir(dir).filePath("out.zip")};
    // A subdirectory keeps the inputs apart from out.zip, whatever an entry is called.
    QDir(dir).mkdir(QStringLiteral("in"));
    for (const auto &e : entries) {
        const QString file = QDir(dir).filePath(QStringLiteral("in/") + QString::fromStdString(e.name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(e.content);
        f.close();
        args << file;
    }
    QProcess p;
    p.start(QStringLiteral("zip"), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return readAll(QDir(dir).filePath("out.zip"));
}

} // namespace

QByteArray makeZip(const std::vector<ZipEntry> &entries, ZipCrypt crypt, const std::string &password)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    if (crypt == ZipCrypt::Classic)
        return makeClassic(dir.path(), entries, password);
    return makeLibzip(dir.filePath("out.zip"), entries, crypt, password);
}

QByteArray emptyZip()
{
    // An end-of-central-directory record alone: 4 signature bytes and 18 zeros make its 22-byte
    // minimum, with zero entries and no comment.
    QByteArray eocd("PK\x05\x06", 4);
    eocd.append(18, '\0');
    return eocd;
}

// Base64url, reversed, then base64url again, padding kept: "a" gives "YQ==", then "==QY", then
// "PT1RWQ==".
QString scramble(const QString &address)
{
    QString inner = QString::fromLatin1(address.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
    std::reverse(inner.begin(), inner.end());
    return QString::fromLatin1(inner.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()) { }

LoopbackServer::LoopbackServer(const QString &certPem, const QString &keyPem)
    : m_server(std::make_unique<httplib::SSLServer>(QFile::encodeName(certPem).constData(),
                                                    QFile::encodeName(keyPem).constData()))
{
    EXPECT_TRUE(m_server->is_valid());
}

LoopbackServer::~LoopbackServer()
{
    // Stop comes before join, or the join would wait on a loop still serving. Without start()
    // there is no thread to join.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

int LoopbackServer::start()
{
    // Binding on the calling thread makes the port known before the serving thread exists.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    EXPECT_GT(m_port, 0);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Polls for at least 5 seconds in 1 ms steps, so callers get the port once the server is
    // running.
    for (int i = 0; i < 5000 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(m_server->is_running());
    return m_port;
}

} // namespace kivorel::test
