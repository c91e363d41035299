#include "play/caption_loader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace kivorel {

std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QCoro::Task<std::vector<CaptionList>> loadCaptionFile(QUrl address, QNetworkAccessManager *network)
{
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return {};
    std::unique_ptr<QNetworkAccessManager> own;
    if (!network) {
        own = std::make_unique<QNetworkAccessManager>();
        network = own.get();
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Redirects stay on http and https, never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network->get(request));
    co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    if (reply->error() != QNetworkReply::NoError && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull())
        co_return {};
    const auto text = decodeUtf8Strictly(reply->readAll());
    if (!text)
        co_return {};
    co_return parseWebVTT(*text);
}

} // namespace kivorel
