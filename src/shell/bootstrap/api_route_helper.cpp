/*
 * Fetches the bootstrap configuration with a single POST and turns the answer into a
 * KivorelConfigModel. getConfig passes the address and TLS settings to requestConfig, which sends
 * the request, sorts a bad outcome into a specific error, decodes the text by its charset and
 * parses it as bounded JSON. A model is returned only for a complete answer with status 200.
 */
#include "shell/bootstrap/api_route_helper.h"

#include "core/util/bounded_json.h"
#include "shell/bootstrap/bootstrap_error.h"
#include "shell/bootstrap/bootstrap_http.h"

#include <QStringDecoder>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace kivorel {

namespace {

// The body's text by the charset its Content-Type names; Latin-1 when none.
QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset;
    const auto params = contentType.split(';');
    // Starts at 1 because the first part is the media type. For text/html; Charset="UTF-8" the
    // name matches in any case, the 8 characters of "charset=" are cut and the quotes removed,
    // which leaves UTF-8. If the parameter is repeated, the last one counts.
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray p = params[i].trimmed();
        if (p.toLower().startsWith("charset=")) {
            charset = p.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    // Latin-1 maps each byte to one character, so this branch cannot fail. A charset parameter
    // with an empty value ends here too.
    if (charset.isEmpty())
        return QString::fromLatin1(body);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw BootstrapError(
            QStringLiteral("Unsupported charset %1 in the configuration answer").arg(QString::fromLatin1(charset)));
    // The decoding happens in this conversion to QString, so hasError means something only after
    // it.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw BootstrapError(
            QStringLiteral("The configuration answer is not valid %1").arg(QString::fromLatin1(charset)));
    return text;
}

QCoro::Task<KivorelConfigModel> requestConfig(QString address, QSslConfiguration ssl, Scheduler *scheduler)
{
    QNetworkRequest request{QUrl(address)};
    request.setSslConfiguration(ssl);
    // No body, but said so: some servers wait for a POST body of unknown length.
    request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    // The answer must be exactly 200; a redirect is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    const auto out = co_await bootstrap_detail::send("POST", request, scheduler, ApiRouteHelper::kTimeout,
                                                     ApiRouteHelper::kMaxAnswerBytes);
    // Size and time-out are tested first because send leaves the status empty for both; the
    // missing-status check would otherwise report them as a general failure.
    if (out.tooLarge)
        throw BootstrapError(
            QStringLiteral("The configuration answer is larger than %1 bytes").arg(ApiRouteHelper::kMaxAnswerBytes));
    if (out.timedOut)
        throw BootstrapError(QStringLiteral("The configuration request timed out after %1 seconds")
                                 .arg(ApiRouteHelper::kTimeout.count()));
    if (!out.status)
        throw BootstrapError(QStringLiteral("The configuration request failed: %1").arg(out.errorText));
    // Checked before out.error, since Qt also reports 4xx and 5xx answers as network errors and
    // the server's text would be lost. An unfollowed redirect ends here as well.
    if (*out.status != 200)
        throw BootstrapError(QStringLiteral("Failed to get data ") + decodeBody(out.body, out.contentType));
    // Status 200 can still come with an error, for instance when the connection breaks in the
    // middle of the body.
    if (out.error != QNetworkReply::NoError)
        throw BootstrapError(QStringLiteral("The configuration request failed: %1").arg(out.errorText));

    // A named variable, because the string_view below points into its bytes.
    const QByteArray utf8 = decodeBody(out.body, out.contentType).toUtf8();
    const nlohmann::json json = parseBoundedJson(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (json.is_discarded())
        throw BootstrapError(QStringLiteral("The configuration answer is not JSON"));
    co_return KivorelConfigModel::fromJson(json);
}

} // namespace

ApiRouteHelper::ApiRouteHelper(InstallationSettings settings, Scheduler &scheduler)
    : m_settings(std::move(settings)), m_scheduler(&scheduler)
{
}

QString ApiRouteHelper::getBaseUrl() const
{
    return QStringLiteral("https://") + m_settings.configHost + QStringLiteral("/api.php/");
}

QCoro::Task<KivorelConfigModel> ApiRouteHelper::getConfig() const
{
    // Everything the request needs is copied into the coroutine, so this helper may go away meanwhile.
    return requestConfig(getBaseUrl(), m_settings.sslConfiguration(), m_scheduler);
}

} // namespace kivorel
