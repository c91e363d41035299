#include "core/net/api_base_core.h"

#include "core/net/api_diagnostics.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/ui/busy_overlay.h"
#include "core/util/bounded_json.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

namespace kivorel {

namespace {

const QString kCheckInternet = QStringLiteral("اینترنت خود را بررسی کنید");

// Answers larger than this are parsed on a worker thread (some 10 ms of parsing).
constexpr qsizetype kParseAwayBytes = 1024 * 1024;

bool s_restarting = false;
std::function<void()> s_restartHandler;
Scheduler *s_scheduler = nullptr;
QPointer<QNetworkAccessManager> s_access;

Scheduler &clock() { return s_scheduler ? *s_scheduler : Scheduler::system(); }

// One manager for the process keeps connections alive between the per-request cores.
QNetworkAccessManager &manager()
{
    if (s_access)
        return *s_access;
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *nam;
}

struct Session {
    QString token; // empty when signed out
    std::optional<qint64> userId;
};

Session currentSession()
{
    Session s;
    JwtTokenHelper helper;
    if (!helper.existJwtToken())
        return s;
    s.token = helper.getAccessToken();
    try {
        const auto id = LocalStorageCore().read(QLatin1String(LocalStorageCore::kUserId));
        if (id && id->is_number_integer())
            s.userId = id->get<qint64>();
    } catch (const StorageFormatError &) {
    }
    return s;
}

QString encodeComponent(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString statusText(int status) { return QStringLiteral("The service answered with status %1").arg(status); }

QString kindText(HttpClientError::Kind kind)
{
    switch (kind) {
    case HttpClientError::Kind::ConnectTimeout:
        return QStringLiteral("Connection timed out");
    case HttpClientError::Kind::ReceiveTimeout:
        return QStringLiteral("Receiving the answer timed out");
    case HttpClientError::Kind::BadCertificate:
        return QStringLiteral("The server's certificate was rejected");
    case HttpClientError::Kind::BadResponse:
        return QStringLiteral("The service answered with an error");
    case HttpClientError::Kind::Cancelled:
        return QStringLiteral("The request was cancelled");
    case HttpClientError::Kind::ConnectionError:
        return QStringLiteral("Could not connect to the service");
    case HttpClientError::Kind::Unknown:
        break;
    }
    return QStringLiteral("Unknown network failure");
}

QString queryText(const ApiBaseCore::Query &query)
{
    QStringList parts;
    for (const auto &[k, v] : query)
        parts << k + QLatin1Char('=') + v;
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Time-outs are the core's own: the transfer is aborted only after `timedOut` is set,
// so an abort by a time-out is never read as a cancel. The receive time-out is the
// longest quiet gap while the answer arrives, so activity only moves `lastActivity`.
//
// One watch timer serves every call in flight: it is due at the earliest deadline
// and re-armed when it fires, so a call normally starts no timer of its own.
struct Timing {
    enum class Phase { Connecting, Sending, Receiving };
    Phase phase = Phase::Connecting;
    bool watched = false;
    Scheduler::Millis window{0};
    Scheduler::Millis lastActivity{0};
    HttpClientError::Kind kind = HttpClientError::Kind::ConnectTimeout;
    std::optional<HttpClientError::Kind> timedOut;
    QPointer<QNetworkReply> reply;

    Scheduler::Millis deadline() const { return lastActivity + window; }
    void arm(Scheduler::Millis delay, HttpClientError::Kind timeoutKind, const std::shared_ptr<Timing> &self);
    void touch() { lastActivity = clock().now(); }
    void disarm() { watched = false; }
};

struct Watch {
    std::vector<std::weak_ptr<Timing>> calls;
    Scheduler::TimerId timer = 0;
    Scheduler::Millis due{0};
};

Watch &watch()
{
    static Watch w;
    return w;
}

void scheduleWatch(Scheduler::Millis deadline);

void onWatchFired()
{
    Watch &w = watch();
    w.timer = 0;
    const auto now = clock().now();
    std::vector<std::shared_ptr<Timing>> expired;
    std::optional<Scheduler::Millis> next;
    std::vector<std::weak_ptr<Timing>> kept;
    for (const auto &weak : w.calls) {
        auto t = weak.lock();
        if (!t || !t->watched)
            continue;
        if (now >= t->deadline()) {
            expired.push_back(t);
            continue;
        }
        kept.push_back(weak);
        next = next ? std::min(*next, t->deadline()) : t->deadline();
    }
    w.calls = std::move(kept);
    if (next)
        scheduleWatch(*next);
    for (const auto &t : expired) {
        t->watched = false;
        t->timedOut = t->kind;
        if (t->reply)
            t->reply->abort(); // resumes the call's coroutine
    }
}

void scheduleWatch(Scheduler::Millis deadline)
{
    Watch &w = watch();
    if (w.timer && w.due <= deadline)
        return; // fires first and re-arms for this deadline
    if (w.timer)
        clock().cancel(w.timer);
    const auto now = clock().now();
    w.due = deadline;
    w.timer = clock().schedule(deadline > now ? deadline - now : Scheduler::Millis(0), onWatchFired);
}

void Timing::arm(Scheduler::Millis delay, HttpClientError::Kind timeoutKind, const std::shared_ptr<Timing> &self)
{
    window = delay;
    kind = timeoutKind;
    lastActivity = clock().now();
    if (!watched) {
        watched = true;
        auto &calls = watch().calls;
        if (calls.size() >= 64) { // finished calls leave only when the timer fires; keep it short
            std::erase_if(calls, [](const std::weak_ptr<Timing> &w) {
                auto t = w.lock();
                return !t || !t->watched;
            });
        }
        calls.push_back(self);
    }
    scheduleWatch(deadline());
}

// Why the core aborted an answer itself; read before the reply's own error.
struct Refusal {
    std::optional<QString> reason;

    void refuse(QNetworkReply *reply, QString why)
    {
        if (reason)
            return;
        reason = std::move(why);
        reply->abort();
    }
};

// The session travels in the path and the body, so it may only go back to where it was sent.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

bool ApiBaseCore::redirectAllowed(const QUrl &from, const QUrl &to)
{
    return sameOrigin(from, to.isRelative() ? from.resolved(to) : to);
}

struct ApiBaseCore::State {
    QPointer<QNetworkReply> reply;
    std::optional<HttpClientError> lastError;
};

ApiBaseCore::ApiBaseCore() : m_state(std::make_shared<State>()) { }

ApiOptions &ApiBaseCore::opts()
{
    static ApiOptions options;
    return options;
}

ApiBaseCore ApiBaseCore::create()
{
    try {
        const auto url = LocalStorageCore().read(QLatin1String(LocalStorageCore::kAppUrl));
        if (url && url->is_string())
            opts().baseUrl = QString::fromStdString(url->get<std::string>());
    } catch (const StorageFormatError &) {
        // a damaged address keeps the one already known
    }
    return ApiBaseCore();
}

void ApiBaseCore::setRestartHandler(std::function<void()> handler) { s_restartHandler = std::move(handler); }

bool ApiBaseCore::isRestarting() { return s_restarting; }

void ApiBaseCore::setScheduler(Scheduler *scheduler)
{
    // A timer of the previous clock never fires now; the next call arms a new one.
    watch().timer = 0;
    s_scheduler = scheduler;
}

void ApiBaseCore::setNetworkAccess(QNetworkAccessManager *access) { s_access = access; }

void ApiBaseCore::cancel()
{
    if (m_state->reply)
        m_state->reply->abort();
}

std::optional<HttpClientError> ApiBaseCore::lastError() const { return m_state->lastError; }

QCoro::Task<std::optional<ApiResponse>> ApiBaseCore::getHTTP(const QString &path, const Query &query)
{
    return send(m_state, QByteArrayLiteral("GET"), path, query, std::nullopt);
}

QCoro::Task<std::optional<ApiResponse>> ApiBaseCore::postHTTP(const QString &path, const nlohmann::json &body)
{
    // Its keys go in their sorted order, as before.
    return send(m_state, QByteArrayLiteral("POST"), path, {}, nlohmann::ordered_json::parse(body.dump()));
}

QCoro::Task<std::optional<ApiResponse>> ApiBaseCore::postOrderedHTTP(const QString &path,
                                                                     const nlohmann::ordered_json &body)
{
    return send(m_state, QByteArrayLiteral("POST"), path, {}, body);
}

QCoro::Task<std::optional<ApiResponse>> ApiBaseCore::send(std::shared_ptr<State> state, QByteArray method, QString path,
                                                          Query query, std::optional<nlohmann::ordered_json> body)
{
    const ApiOptions &o = opts();
    state->lastError.reset();

    // Request interceptor: the session goes on the path and into the body.
    const Session session = currentSession();
    QString target = path;
    if (!session.token.isEmpty()) {
        target += path.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
        target += QStringLiteral("token=") + encodeComponent(session.token);
        if (session.userId)
            target += QStringLiteral("&user_id=") + QString::number(*session.userId);
        if (body && body->is_object()) {
            (*body)["token"] = session.token.toStdString();
            if (session.userId)
                (*body)["user_id"] = std::to_string(*session.userId);
        }
    }
    if (!query.isEmpty()) {
        QString joined;
        for (const auto &[k, v] : query) {
            if (!joined.isEmpty())
                joined += QLatin1Char('&');
            joined += encodeComponent(k) + QLatin1Char('=') + encodeComponent(v);
        }
        target += (target.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + joined;
    }

    const bool unlogged = diagnostics::isUnloggedPath(path);
    if (!unlogged && lcApiDiagnostics().isDebugEnabled()) {
        const QString rule = QStringLiteral("____________________");
        qCDebug(lcApiDiagnostics).noquote() << rule;
        qCDebug(lcApiDiagnostics).noquote() << "URL:" << o.baseUrl + diagnostics::redactPath(path);
        qCDebug(lcApiDiagnostics).noquote() << "METHOD:" << method;
        qCDebug(lcApiDiagnostics).noquote() << "Headers: {Accept: application/json, Content-Type: application/json}";
        qCDebug(lcApiDiagnostics).noquote()
            << "Data:"
            << (body ? QString::fromStdString(diagnostics::redactBody(nlohmann::json::parse(body->dump())).dump())
                     : QStringLiteral("null"));
        qCDebug(lcApiDiagnostics).noquote() << "QueryParams:" << queryText(diagnostics::redactQuery(query));
        qCDebug(lcApiDiagnostics).noquote() << rule;
    }

    QNetworkRequest request(QUrl(o.baseUrl + target, QUrl::TolerantMode));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    request.setMaximumRedirectsAllowed(o.maxRedirects);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(0); // the core measures its own time-outs

    QNetworkReply *reply = nullptr;
    if (method == "POST") {
        const std::string payload = body ? body->dump() : std::string("{}");
        reply = manager().post(request, QByteArray::fromStdString(payload));
    } else {
        reply = manager().get(request);
    }
    state->reply = reply;

    auto refusal = std::make_shared<Refusal>();
    const QUrl origin = request.url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, refusal, origin](const QUrl &to) {
        if (redirectAllowed(origin, to))
            emit reply->redirectAllowed();
        else
            refusal->refuse(reply, QStringLiteral("The service redirected to another address"));
    });
    // The declared length is checked as soon as the headers arrive, the bytes as they come.
    const qint64 maxBytes = o.maxAnswerBytes;
    const auto tooLarge = QStringLiteral("The answer is larger than %1 bytes").arg(maxBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refusal, maxBytes, tooLarge] {
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > maxBytes)
            refusal->refuse(reply, tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, refusal, maxBytes, tooLarge](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes)
                             refusal->refuse(reply, tooLarge);
                     });

    auto timing = std::make_shared<Timing>();
    timing->reply = reply;
    timing->arm(o.connectTimeout, HttpClientError::Kind::ConnectTimeout, timing);
    const auto receiveTimeout = o.receiveTimeout;
    if (method == "POST") {
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [timing](qint64 sent, qint64) {
            if (timing->phase == Timing::Phase::Connecting && sent > 0) {
                timing->phase = Timing::Phase::Sending; // connected; there is no send time-out
                timing->disarm();
            }
        });
    }
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [timing, receiveTimeout] {
        timing->phase = Timing::Phase::Receiving;
        timing->arm(receiveTimeout, HttpClientError::Kind::ReceiveTimeout, timing);
    });
    // Every chunk of the answer (headers included) restarts the quiet window.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [timing, receiveTimeout](qint64, qint64) {
        if (timing->phase == Timing::Phase::Receiving && timing->watched) {
            timing->touch();
            return;
        }
        timing->phase = Timing::Phase::Receiving;
        timing->arm(receiveTimeout, HttpClientError::Kind::ReceiveTimeout, timing);
    });

    // The manager starts a transfer from a queued call: started now, the request is on
    // its way before the frame a caller's own changes asked for is polished and synced.
    QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    timing->disarm();
    reply->deleteLater();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    ApiResponse response;
    response.status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (!refusal->reason) {
        response.body = reply->readAll();
        if (response.body.size() > maxBytes) // a compressed answer grows when it is decoded
            refusal->reason = tooLarge;
    }
    if (refusal->reason)
        response.body.clear();
    for (const auto &pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    // Read before the parse below may wait: the reply is deleted at the next turn.
    const QNetworkReply::NetworkError netError = reply->error();
    // A large answer takes a noticeable time to parse: that runs off the event loop.
    if (response.body.size() > kParseAwayBytes) {
        auto parsing = QtConcurrent::run([body = response.body] {
            return parseBoundedJson(std::string_view(body.constData(), size_t(body.size())));
        });
        response.json = co_await std::move(parsing);
    } else {
        response.json = parseBoundedJson(std::string_view(response.body.constData(), size_t(response.body.size())));
    }

    if (!refusal->reason && !timing->timedOut && netError == QNetworkReply::NoError && response.status >= 200
        && response.status <= 299) {
        BusyOverlay::instance().dismiss();
        co_return response;
    }

    HttpClientError error;
    if (refusal->reason) {
        error.kind = HttpClientError::Kind::Unknown;
    } else if (timing->timedOut) {
        error.kind = *timing->timedOut;
    } else if (statusAttr.isValid() && (response.status < 200 || response.status > 299)) {
        error.kind = HttpClientError::Kind::BadResponse;
        error.response = std::move(response);
    } else {
        switch (netError) {
        case QNetworkReply::OperationCanceledError:
            error.kind = HttpClientError::Kind::Cancelled;
            break;
        case QNetworkReply::SslHandshakeFailedError:
            error.kind = HttpClientError::Kind::BadCertificate;
            break;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
            error.kind = HttpClientError::Kind::ConnectionError;
            break;
        default:
            error.kind = HttpClientError::Kind::Unknown;
            break;
        }
    }
    error.message = refusal->reason                                    ? *refusal->reason
                    : error.kind == HttpClientError::Kind::BadResponse ? statusText(error.response->status)
                                                                       : kindText(error.kind);
    // Error interceptor: the path without its query, so no token or user data shows.
    if (!unlogged)
        qCDebug(lcApiDiagnostics).noquote()
            << "ERROR:" << error.message << "for" << method << path.section(QLatin1Char('?'), 0, 0);

    state->lastError = error;
    BusyOverlay::instance().dismiss();
    co_await handleErrorFor(std::move(error), session.token);
    co_return std::nullopt;
}

QCoro::Task<void> ApiBaseCore::handleError(HttpClientError error)
{
    // Without the request, a 401 is taken as an answer to the current session.
    const Session session = currentSession();
    co_await handleErrorFor(std::move(error), session.token);
}

QCoro::Task<void> ApiBaseCore::handleErrorFor(HttpClientError error, QString sentToken)
{
    using Kind = HttpClientError::Kind;
    switch (error.kind) {
    case Kind::ConnectTimeout:
    case Kind::ReceiveTimeout:
        BusyOverlay::instance().showError(kCheckInternet);
        throw NoInternetConnectionException();
    case Kind::BadCertificate:
    case Kind::ConnectionError:
    case Kind::Unknown:
        throw BadRequestException();
    case Kind::Cancelled:
        co_return;
    case Kind::BadResponse:
        break;
    }
    const int status = error.response ? error.response->status : 0;
    switch (status) {
    case 0:
    case 400:
        throw BadRequestException();
    case 401:
        co_await forcedLogout(sentToken);
        co_return;
    case 404:
        throw NotFoundEndPointException();
    case 500:
    case 502:
    case 503:
    case 504:
        throw InternalServerErrorException();
    default:
        co_return;
    }
}

QCoro::Task<void> ApiBaseCore::forcedLogout(QString sentToken)
{
    if (s_restarting)
        co_return;
    // Only the session that met the 401 ends: an answer to a request of an earlier
    // session, or one sent signed out, leaves the current state alone.
    const Session now = currentSession();
    if (sentToken.isEmpty() || now.token != sentToken)
        co_return;
    s_restarting = true;
    try {
        JwtTokenHelper().clearJwtTokens();
        LocalStorageCore storage;
        co_await storage.clear();
        if (s_restartHandler)
            s_restartHandler();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error" << e.what();
    }
    // The restart has happened; a later session that expires must log out again.
    s_restarting = false;
}

} // namespace kivorel
