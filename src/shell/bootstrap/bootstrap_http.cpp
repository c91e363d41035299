/*
 * Runs one request on a short-lived network manager and reports the result as an HttpOutcome. The
 * time-out and the progress handler stop a transfer by setting a flag in a shared object and
 * aborting the reply, which ends the wait. The flags then decide what is kept: a timed-out or
 * oversized exchange returns neither status nor body.
 */
#include "shell/bootstrap/bootstrap_http.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace kivorel::bootstrap_detail {

QCoro::Task<HttpOutcome> send(QByteArray verb, QNetworkRequest request, Scheduler *scheduler, Scheduler::Millis timeout,
                              qint64 maxBytes)
{
    // Declared before the reply, so that the reply is destroyed first and not by its parent
    // manager.
    QNetworkAccessManager manager;
    // Any verb other than "POST" is sent as a GET.
    std::unique_ptr<QNetworkReply> reply(verb == "POST" ? manager.post(request, QByteArray()) : manager.get(request));
    auto flags = std::make_shared<HttpOutcome>();
    QPointer<QNetworkReply> guard(reply.get());

    const auto timer = scheduler->schedule(timeout, [guard, flags] {
        if (guard && guard->isRunning()) {
            // Set before the abort, which emits finished from within the call.
            flags->timedOut = true;
            guard->abort();
        }
    });
    if (maxBytes > 0) {
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                         [guard, flags, maxBytes](qint64 received, qint64 total) {
                             // The total is -1 while the length is unknown, so then only the
                             // received count matters. A declared length over the cap aborts at
                             // the first progress signal.
                             if ((received > maxBytes || total > maxBytes) && guard && guard->isRunning()) {
                                 flags->tooLarge = true;
                                 guard->abort();
                             }
                         });
    }

    co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    scheduler->cancel(timer);

    HttpOutcome out;
    out.timedOut = flags->timedOut;
    out.tooLarge = flags->tooLarge;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !out.timedOut && !out.tooLarge)
        out.status = status.toInt();
    if (!out.timedOut && !out.tooLarge && reply->isOpen())
        out.body = reply->readAll();
    // Checks the bytes actually read, in case the reply finished before the progress handler could
    // abort it.
    if (maxBytes > 0 && out.body.size() > maxBytes) {
        out.tooLarge = true;
        out.status.reset();
        out.body.clear();
    }
    out.contentType = reply->rawHeader("Content-Type");
    out.error = reply->error();
    out.errorText = reply->errorString();
    co_return out;
}

} // namespace kivorel::bootstrap_detail
