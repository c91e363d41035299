/*
 * Leads from a scrambled archive address to the stored base address of the service. decodeZip
 * recovers the archive address and throws to its caller when the text is malformed. manageZip
 * starts a coroutine that downloads the archive, lets readSupportAddress take one text from its
 * first entry, substitutes the settings into it, checks the result and passes it to the writer.
 * Failures in that chain are thrown as exceptions, and the coroutine logs them and ends with an
 * empty result.
 */
#include "shell/bootstrap/splash_services.h"

#include "core/util/bounded_json.h"
#include "shell/bootstrap/bootstrap_error.h"
#include "shell/bootstrap/bootstrap_http.h"
#include "shell/bootstrap/zip_library.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QUrl>
#include <QtDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace kivorel {

namespace {

QString decodeBase64UrlText(const QString &text)
{
    // toLatin1 has no defined result for characters outside Latin-1, so other text is turned away
    // before the conversion.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        throw BootstrapError(QStringLiteral("Malformed archive address: not base64url"));
    // Without the abort flag Qt skips characters that are not base64 and returns bytes for a
    // damaged text.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64UrlEncoding
                                                                             | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw BootstrapError(QStringLiteral("Malformed archive address: not base64url"));
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // decode() does its work only when its result is turned into a QString, so hasError() has to
    // be asked after this line.
    QString result = utf8.decode(*decoded);
    if (utf8.hasError())
        throw BootstrapError(QStringLiteral("Malformed archive address: not UTF-8"));
    return result;
}

// The deleters carry the function table because libzip is bound at run time and its functions
// cannot be called by name. discard closes the archive without writing anything back.
struct ZipCloser {
    const ZipApi *zip;
    void operator()(zip_t *z) const { zip->discard(z); }
};
// readSupportAddress declares the entry after the archive, so the entry is closed first.
struct ZipFileCloser {
    const ZipApi *zip;
    void operator()(zip_file_t *f) const { zip->fclose(f); }
};

QCoro::Task<std::optional<QString>> runManageZip(QString address, InstallationSettings settings,
                                                 SplashServices::AppUrlWriter writer, Scheduler *scheduler)
{
    try {
        const QUrl url(address, QUrl::StrictMode);
        if (address.isEmpty() || !url.isValid() || url.host().isEmpty()
            || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
            throw BootstrapError(QStringLiteral("Invalid archive address \"%1\"").arg(address));

        QNetworkRequest request(url);
        request.setSslConfiguration(settings.sslConfiguration());
        // A ZIP is compressed already; a compressed transfer would only let a tiny
        // answer inflate far beyond the size cap before it is checked.
        request.setRawHeader("Accept-Encoding", "identity");
        const auto out = co_await bootstrap_detail::send("GET", request, scheduler, SplashServices::kDownloadTimeout,
                                                         SplashServices::kMaxArchiveBytes);
        // The time-out and the size cap are tested first so that the message names them rather
        // than a general transfer error.
        if (out.timedOut)
            throw BootstrapError(QStringLiteral("The archive download timed out"));
        if (out.tooLarge)
            throw BootstrapError(
                QStringLiteral("The archive is larger than %1 bytes").arg(SplashServices::kMaxArchiveBytes));
        if (!out.status)
            throw BootstrapError(QStringLiteral("The archive download failed: %1").arg(out.errorText));
        if (*out.status != 200)
            throw BootstrapError(QStringLiteral("The archive download answered status %1").arg(*out.status));
        // A transfer can still break after status 200 has arrived, so a good status alone does not
        // prove a complete body.
        if (out.error != QNetworkReply::NoError)
            throw BootstrapError(QStringLiteral("The archive download failed: %1").arg(out.errorText));

        const QString value = SplashServices::readSupportAddress(out.body, settings.archivePassword);
        qInfo().noquote() << QStringLiteral("address ") + value;

        // The check is made on the substituted text because that is what gets stored; the caller
        // receives the text before substitution.
        const QString base = settings.substitute(value);
        if (!SplashServices::isAcceptableBaseAddress(base))
            throw BootstrapError(
                QStringLiteral("The service address \"%1\" is neither https nor on this machine").arg(base));
        // Called last, so an address refused above does not reach the store. If the writer throws,
        // the result is empty too.
        writer(base);
        co_return value;
    } catch (const std::exception &e) {
        qWarning().noquote() << QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

} // namespace

SplashServices::SplashServices(InstallationSettings settings, AppUrlWriter writer, Scheduler &scheduler)
    : m_settings(std::move(settings)), m_writer(std::move(writer)), m_scheduler(&scheduler)
{
}

QString SplashServices::decodeZip(const QString &scrambled)
{
    // "akpXWQ==" decodes to "jJWY", reversed "YWJj", which decodes to "abc". Reversing by UTF-16
    // unit does no harm, since the second pass accepts ASCII only.
    QString inner = decodeBase64UrlText(scrambled);
    std::reverse(inner.begin(), inner.end());
    return decodeBase64UrlText(inner);
}

QCoro::Task<std::optional<QString>> SplashServices::manageZip(QString address) const
{
    // Copies go into the coroutine, so this object may go away while it runs.
    return runManageZip(std::move(address), m_settings, m_writer, m_scheduler);
}

QString SplashServices::readSupportAddress(const QByteArray &archive, const QString &password)
{
    const char *missing = nullptr;
    const ZipApi *api = zip_library::load(&missing);
    if (!api)
        throw BootstrapError(QStringLiteral("Cannot read the archive: %1").arg(QString::fromLocal8Bit(missing)));
    zip_error_t error;
    api->error_init(&error);
    // The 0 tells libzip not to free the buffer. It borrows the archive's bytes, so they must stay
    // unchanged until the zip handle is gone.
    zip_source_t *source = api->source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    if (!source) {
        // The text belongs to the error object, so it is copied before error_fini releases it.
        const QString text = QString::fromUtf8(api->error_strerror(&error));
        api->error_fini(&error);
        throw BootstrapError(QStringLiteral("Cannot read the archive: %1").arg(text));
    }
    std::unique_ptr<zip_t, ZipCloser> zip(api->open_from_source(source, ZIP_RDONLY, &error), ZipCloser{api});
    if (!zip) {
        // A successful open takes over the source; after a failed one it still belongs to this
        // function and must be freed here.
        api->source_free(source);
        const QString text = QString::fromUtf8(api->error_strerror(&error));
        api->error_fini(&error);
        throw BootstrapError(QStringLiteral("Not a valid archive: %1").arg(text));
    }
    api->error_fini(&error);

    if (api->get_num_entries(zip.get(), 0) < 1)
        throw BootstrapError(QStringLiteral("The archive is empty"));

    const QByteArray secret = password.toUtf8();
    // Has to be set before the entry is opened, because fopen_index decrypts with the default
    // password.
    if (api->set_default_password(zip.get(), secret.constData()) != 0)
        throw BootstrapError(QStringLiteral("Cannot use the archive password"));

    // Only the first entry counts. Its name is never used: the content stays in memory.
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(api->fopen_index(zip.get(), 0, 0), ZipFileCloser{api});
    if (!entry)
        throw BootstrapError(QStringLiteral("Cannot open the archive's first entry: %1")
                                 .arg(QString::fromUtf8(api->strerror(zip.get()))));
    QByteArray content;
    char buffer[8192];
    for (;;) {
        // Reading to the end is what makes libzip compare the CRC-32.
        const zip_int64_t n = api->fread(entry.get(), buffer, sizeof buffer);
        if (n < 0)
            throw BootstrapError(QStringLiteral("Cannot read the archive's first entry: %1")
                                     .arg(QString::fromUtf8(api->file_strerror(entry.get()))));
        if (n == 0)
            break;
        content.append(buffer, qsizetype(n));
        // Counts the bytes really unpacked, not the size the archive declares. Exactly 262144
        // bytes pass; content can exceed the cap by at most one buffer of 8192 bytes before the
        // loop stops.
        if (content.size() > kMaxEntryBytes)
            throw BootstrapError(
                QStringLiteral("The archive's first entry is larger than %1 bytes").arg(kMaxEntryBytes));
    }

    // The length is passed explicitly, so a zero byte in the content does not cut the text short.
    // Malformed input shows as a discarded value.
    const nlohmann::json json = parseBoundedJson(std::string_view(content.constData(), size_t(content.size())));
    if (json.is_discarded())
        throw BootstrapError(QStringLiteral("The archive's first entry is not JSON"));
    if (!json.is_object())
        throw BootstrapError(QStringLiteral("The archive's first entry is not a JSON object"));
    const auto it = json.find("supportAddress");
    if (it == json.end() || !it->is_string())
        throw BootstrapError(QStringLiteral("\"supportAddress\" is missing or not a text"));
    // An empty text is still returned here; the coroutine refuses it later if substitution leaves
    // no host.
    return QString::fromStdString(it->get_ref<const std::string &>());
}

bool SplashServices::isAcceptableBaseAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

} // namespace kivorel
