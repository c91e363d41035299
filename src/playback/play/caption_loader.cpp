#include "playback/play/caption_loader.h"

#include "core/net/api_base_core.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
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
    // As long a silence as the service's own answers get, while connecting or receiving.
    const ApiOptions &o = ApiBaseCore::opts();
    request.setTransferTimeout(int(std::max(o.connectTimeout, o.receiveTimeout).count()));
    bool refused = false;
    // The manager deletes its replies when it goes: one that went first is not deleted twice.
    const QPointer<QNetworkReply> reply(network->get(request));
    const auto dropReply = qScopeGuard([reply] { delete reply.data(); });
    QNetworkReply *r = reply.data();
    const auto refusePast = [r, &refused](qint64 bytes) {
        if (bytes > kMaxCaptionBytes && !refused) {
            refused = true;
            r->abort();
        }
    };
    // The declared length as soon as the head is in, the bytes as they come.
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [r, refusePast] {
        bool known = false;
        const qint64 declared = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known)
            refusePast(declared);
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, r,
                     [refusePast](qint64 received, qint64 total) { refusePast(std::max(received, total)); });
    co_await qCoro(r).waitForFinished(std::chrono::milliseconds(-1));
    if (!reply)
        co_return {};
    const auto error = r->error();
    if (refused || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        co_return {};
    if (error != QNetworkReply::NoError && r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull())
        co_return {};
    QByteArray body = r->readAll();
    if (body.size() > kMaxCaptionBytes) // a compressed body grows when it is decoded
        co_return {};
    // Hundreds of thousands of cues take a while to read: not on the event loop.
    auto parsing = QtConcurrent::run([body = std::move(body)] {
        const auto text = decodeUtf8Strictly(body);
        return text ? parseWebVTT(*text) : std::vector<CaptionList>{};
    });
    co_return co_await std::move(parsing);
}

} // namespace kivorel
