#pragma once

#include "core/net/api_exceptions.h"
#include "core/util/scheduler.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace kivorel {

// A successful answer (status 200 to 299).
struct ApiResponse {
    int status = 0;
    QByteArray body;
    // The decoded body; discarded (json.is_discarded()) when the body is not JSON.
    nlohmann::json json = nlohmann::json(nlohmann::json::value_t::discarded);
    QList<std::pair<QByteArray, QByteArray>> headers;
};

// The HTTP client's own failure value, before the core maps it to an exception.
// Message bars show the "message" of its response body, or its own message.
// Neither ever holds a URL or the session token.
struct HttpClientError {
    enum class Kind {
        ConnectTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse, // an error status; response holds the answer
        Cancelled,
        ConnectionError,
        Unknown,
    };
    Kind kind = Kind::Unknown;
    std::optional<ApiResponse> response;
    QString message;
};

// The shared options of every client.
struct ApiOptions {
    QString baseUrl; // set by create() from "appURL"; kept once set
    Scheduler::Millis connectTimeout{30000};
    Scheduler::Millis receiveTimeout{30000};
    int maxRedirects = 5; // only to the same scheme, host and port
    qint64 maxAnswerBytes = 32 * 1024 * 1024; // a longer answer fails like a transport error
};

// The one client of the service's JSON API; made per request:
//     auto api = ApiBaseCore::create();
//     auto response = co_await api.getHTTP("faq");
// When a session exists the token and user id go on every path and into every
// POST body, so a redirect to another origin and an answer over maxAnswerBytes are
// refused (BadRequestException). Time-outs, 400, 404 and 5xx raise the exceptions of api_exceptions.h;
// 401 ends the session; other statuses and cancels give std::nullopt.
// The busy overlay is dismissed after every call.
class ApiBaseCore {
public:
    using Query = QList<std::pair<QString, QString>>;

    static ApiBaseCore create();

    QCoro::Task<std::optional<ApiResponse>> getHTTP(const QString &path, const Query &query = {});
    QCoro::Task<std::optional<ApiResponse>> postHTTP(const QString &path,
                                                     const nlohmann::json &body = nlohmann::json::object());
    // The same with the body's keys sent in the order given (the session keys follow).
    QCoro::Task<std::optional<ApiResponse>> postOrderedHTTP(const QString &path, const nlohmann::ordered_json &body);

    // Aborts the call in flight; it gives no response and no exception.
    void cancel();
    // The client failure of the last call, if it failed.
    std::optional<HttpClientError> lastError() const;

    // Maps a failure: throws one of the four exceptions, ends the session (401) or returns.
    static QCoro::Task<void> handleError(HttpClientError error);

    static ApiOptions &opts();

    // A redirect is followed only to the scheme, host and port the request went to.
    static bool redirectAllowed(const QUrl &from, const QUrl &to);

    // What the forced logout runs after clearing the store: the app rebuilds its
    // view tree from "/". The guard is released once it returns.
    static void setRestartHandler(std::function<void()> handler);
    static bool isRestarting();
    // The clock of the time-outs (tests pass a FakeScheduler); nullptr = real one.
    static void setScheduler(Scheduler *scheduler);
    // Where the requests go: the process's own manager unless replaced (tests install
    // one that answers in process). Not owned; nullptr restores the process's own.
    static void setNetworkAccess(QNetworkAccessManager *access);

    struct State;

private:
    ApiBaseCore();
    static QCoro::Task<std::optional<ApiResponse>> send(std::shared_ptr<State> state, QByteArray method, QString path,
                                                        Query query, std::optional<nlohmann::ordered_json> body);
    static QCoro::Task<void> handleErrorFor(HttpClientError error, QString sentToken);
    static QCoro::Task<void> forcedLogout(QString sentToken);

    std::shared_ptr<State> m_state;
};

} // namespace kivorel
