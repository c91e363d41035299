// kivorel_bootstrap_archive aes|classic OUT.zip PASSWORD ENTRY_NAME CONTENT_FILE
//   Writes a one-entry archive. AES-256 is written by libzip; the classic ZIP
//   encryption by the zip tool (libzip 1.7 cannot write it), which keeps only
//   the base name of the entry.
// kivorel_bootstrap_archive scramble ADDRESS
//   Prints the scrambled form of an archive address for the configuration's "description".
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>

namespace {

int usage()
{
    // Goes to stderr, so stdout carries nothing but a scrambled address. The exit code 2 tells
    // wrong usage from the 1 of a failed write.
    std::fprintf(stderr, "usage: kivorel_bootstrap_archive aes|classic OUT.zip PASSWORD ENTRY_NAME CONTENT_FILE\n"
                         "       kivorel_bootstrap_archive scramble ADDRESS\n");
    return 2;
}

// Encodes to URL-style Base64, reverses the characters and encodes again. For example "a" gives
// "YQ==", reversed "==QY", and finally "PT1RWQ==". A reader has to undo the three steps in the
// opposite order.
QString scramble(const QString &address)
{
    QString inner = QString::fromLatin1(address.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
    std::reverse(inner.begin(), inner.end());
    return QString::fromLatin1(inner.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

int writeAes(const QString &out, const QByteArray &password, const QByteArray &name, const QByteArray &content)
{
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(out).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        std::fprintf(stderr, "cannot create %s (libzip error %d)\n", qPrintable(out), err);
        return 1;
    }
    // The last argument 0 leaves the buffer with the caller. libzip reads it as late as
    // zip_close(), so content must stay alive and unchanged until then.
    zip_source_t *src = zip_source_buffer(za, content.constData(), zip_uint64_t(content.size()), 0);
    // A null source becomes index -1, so one branch below reports a failure of the source, the
    // entry or the encryption.
    const zip_int64_t index = src ? zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, password.constData()) != 0) {
        std::fprintf(stderr, "%s\n", zip_strerror(za));
        zip_discard(za);
        return 1;
    }
    // The data is compressed, encrypted and written here, so most disk errors surface at this
    // call. A failed close leaves the archive open, hence the discard.
    if (zip_close(za) != 0) {
        std::fprintf(stderr, "%s\n", zip_strerror(za));
        zip_discard(za);
        return 1;
    }
    return 0;
}

int writeClassic(const QString &out, const QString &password, const QString &name, const QByteArray &content)
{
    QTemporaryDir dir;
    // The zip tool names an entry after the file it packs, so the temporary file takes the entry's
    // base name: "a/b.json" becomes "b.json".
    const QString file = dir.filePath(QFileInfo(name).fileName());
    QFile f(file);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return 1;
    // Flushes the content to disk before another process reads it.
    f.close();
    // The zip tool adds to an archive that already exists. Removing it first keeps the result to
    // one entry.
    QFile::remove(out);
    QProcess zip;
    zip.setProcessChannelMode(QProcess::ForwardedChannels);
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("-P"), password,
                                      QDir::current().absoluteFilePath(out), file});
    // Also false when the tool could not be started or runs longer than 60 seconds. Otherwise its
    // own exit code becomes this program's.
    if (!zip.waitForFinished(60000) || zip.exitStatus() != QProcess::NormalExit)
        return 1;
    return zip.exitCode();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "scramble") {
        std::printf("%s\n", qPrintable(scramble(QString::fromUtf8(argv[2]))));
        return 0;
    }
    // Five arguments plus the program name. The method is looked at after the content file is
    // read, so an unreadable file is reported before an unknown method.
    if (argc != 6)
        return usage();
    const QByteArray method(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile contentFile(QString::fromLocal8Bit(argv[5]));
    if (!contentFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[5]);
        return 1;
    }
    const QByteArray content = contentFile.readAll();
    if (method == "aes")
        return writeAes(out, QByteArray(argv[3]), QByteArray(argv[4]), content);
    if (method == "classic")
        return writeClassic(out, QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]), content);
    return usage();
}
