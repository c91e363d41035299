#pragma once

#include "core/util/scheduler.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace kivorel::bootstrap_detail {

struct HttpOutcome {
    std::optional<int> status; // absent when no HTTP answer arrived
    QByteArray body;
    QByteArray contentType;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    bool timedOut = false;
    bool tooLarge = false;
};

// One request on a network manager of its own (no session keys, no interceptors).
// The whole exchange is aborted after `timeout` on `scheduler`, and as soon as the
// body would exceed maxBytes (0: no cap). The scheduler must outlive the call.
QCoro::Task<HttpOutcome> send(QByteArray verb, QNetworkRequest request, Scheduler *scheduler, Scheduler::Millis timeout,
                              qint64 maxBytes);

} // namespace kivorel::bootstrap_detail
