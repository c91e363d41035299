/*
 * Stands in for the network inside a Qt test: requests sent through the HTTP core's access manager
 * are logged and answered from memory. Making a request records it, picks a scripted answer or
 * else the path's standing one, and returns a reply that plays that answer out on the event loop
 * through timers and signals. Nothing is answered while the request call itself runs, so callers
 * have time to connect to the reply. The manager registers itself with the core on construction
 * and, on destruction, ends its replies before it unregisters.
 */
#include "fake_network.h"

#include "core/net/api_base_core.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace kivorel::test {

namespace {

// The error a real manager sets beside an error status.
QNetworkReply::NetworkError errorOf(int status)
{
    // Statuses with a Qt error of their own are named first and the ranges below catch the rest:
    // 418 gives UnknownContentError, 502 gives UnknownServerError, and anything under 400,
    // redirects included, counts as no error.
    switch (status) {
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        break;
    }
    if (status == 400)
        return QNetworkReply::ProtocolInvalidOperationError;
    if (status >= 400 && status < 500)
        return QNetworkReply::UnknownContentError;
    if (status >= 500)
        return QNetworkReply::UnknownServerError;
    return QNetworkReply::NoError;
}

// A reply that goes through the stages of a real one: the request goes out on the
// next turn of the event loop, the answer comes after the answer's delay.
class FakeReply : public QNetworkReply {
public:
    FakeReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request, FakeNetwork::Answer answer,
              qint64 sentBytes, QObject *parent)
        : QNetworkReply(parent), m_answer(std::move(answer))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        // The device must be open before a caller can read from it; Unbuffered makes reads go
        // straight to readData(), so m_read stays the one read position.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &FakeReply::respond);
        // The zero timer defers the first signals until control is back in the event loop, after
        // createRequest() has returned the reply. With this as context, the call is dropped if the
        // reply is deleted first.
        QTimer::singleShot(0, this, [this, op, sentBytes] {
            // abort() may have ended the reply before this turn came; starting the timer then
            // would answer a finished request.
            if (isFinished())
                return;
            if (op == QNetworkAccessManager::PostOperation)
                emit uploadProgress(sentBytes, sentBytes);
            emit requestSent();
            m_timer.start(std::max(0, m_answer.delayMs));
        });
    }

    void abort() override
    {
        if (isFinished())
            return;
        // Without the stop, a pending timeout would still call respond() and finish the cancelled
        // reply a second time.
        m_timer.stop();
        fail(OperationCanceledError, QStringLiteral("Operation canceled"));
    }
    bool isSequential() const override { return true; }
    // The unread rest of the body plus whatever the base class holds. It is 0 until respond()
    // fills m_body, whatever the answer's size.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Copies at most what is left: with a body of 10 bytes, 8 of them read, a request for 4
        // yields 2.
        const qint64 n = std::min<qint64>(maxSize, m_body.size() - m_read);
        // Nothing left means end of data (-1) only once the reply has finished; before that, 0
        // tells the reader that more may come.
        if (n <= 0)
            return isFinished() ? -1 : 0;
        std::copy_n(m_body.constData() + m_read, n, data);
        m_read += n;
        return n;
    }

private:
    // Plays the answer in the order clients rely on: status and headers, then the body, then the
    // end. A dropped answer skips straight to the failure, so its status, headers and body are
    // never seen.
    void respond()
    {
        if (m_answer.drop) {
            fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
            return;
        }
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_answer.status);
        for (const auto &[name, value] : m_answer.headers)
            setRawHeader(name, value);
        // Set after the answer's own headers, so the length of the actual body replaces any
        // Content-Length scripted among them.
        setHeader(QNetworkRequest::ContentLengthHeader, m_answer.body.size());
        emit metaDataChanged();
        m_body = m_answer.body;
        emit readyRead();
        emit downloadProgress(m_body.size(), m_body.size());
        // An error status fails the reply only after its body has been made available, so the
        // client can still read the error document.
        const NetworkError error = errorOf(m_answer.status);
        if (error != NoError) {
            fail(error, QStringLiteral("Error status %1").arg(m_answer.status));
            return;
        }
        finish();
    }
    // The error is stored before either signal goes out, so a slot on errorOccurred or finished
    // already finds it in error().
    void fail(NetworkError error, const QString &text)
    {
        setError(error, text);
        emit errorOccurred(error);
        finish();
    }
    void finish()
    {
        // The flag comes before the signal: slots on finished, and readData() when they read to
        // the end, depend on isFinished() being true.
        setFinished(true);
        emit finished();
    }

    FakeNetwork::Answer m_answer;
    QTimer m_timer;
    QByteArray m_body;
    qint64 m_read = 0;
};

// Turns a URL path into the key used for scripts and standing answers: "/faq" becomes "faq". Only
// one leading slash is removed.
QString apiPath(const QUrl &url)
{
    QString path = url.path();
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

} // namespace

FakeNetwork::FakeNetwork() { ApiBaseCore::setNetworkAccess(this); }

FakeNetwork::~FakeNetwork()
{
    // A caller waiting on a reply still pending, or on one whose end it has not heard yet,
    // would wait for ever (a coroutine frame that is never freed): the pending replies end
    // as cancelled and the callers, resumed by a queued call on their reply, run to their
    // end now, while the replies still live. A caller that asks again meanwhile is
    // answered the same way.
    for (int round = 0; round < 10; ++round) {
        // The replies are direct children because createRequest() passes this as their parent. The
        // list is a snapshot, so requests made during this round are left for the next.
        const auto replies = findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
        bool pending = false;
        for (QNetworkReply *reply : replies) {
            if (!reply->isFinished()) {
                pending = true;
                reply->abort();
            }
        }
        for (QNetworkReply *reply : replies)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        // Stops once a round aborted nothing and the number of replies did not change. If a
        // resumed caller sends a new request, 3 replies become 4 and another round runs; the limit
        // of 10 ends a caller that retries for ever.
        if (!pending && findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly).size() == replies.size())
            break;
    }
    ApiBaseCore::setNetworkAccess(nullptr);
}

QString FakeNetwork::baseUrl() { return QStringLiteral("http://kivorel.fake/"); }

FakeNetwork::Answer FakeNetwork::jsonAnswer(int status, const nlohmann::json &body, int delayMs)
{
    Answer a;
    a.status = status;
    a.body = QByteArray::fromStdString(body.dump());
    a.headers = {{"Content-Type", "application/json"}};
    a.delayMs = delayMs;
    return a;
}

FakeNetwork::Answer FakeNetwork::fileAnswer(const QString &file, int status)
{
    Answer a;
    a.status = status;
    a.headers = {{"Content-Type", "application/json"}};
    QFile in(file);
    if (in.open(QIODevice::ReadOnly))
        a.body = in.readAll();
    else
        ADD_FAILURE() << "missing fixture " << file.toStdString();
    return a;
}

// Appending keeps the order in which createRequest() tries the answers of a path.
void FakeNetwork::answer(const QString &path, Answer answer) { m_answers[path].push_back(std::move(answer)); }

void FakeNetwork::script(const QString &path, int status, const nlohmann::json &body, int delayMs,
                         const QString &method, int times)
{
    Answer a = jsonAnswer(status, body, delayMs);
    a.method = method;
    a.times = times;
    answer(path, std::move(a));
}

void FakeNetwork::scriptText(const QString &path, int status, const QString &text, int delayMs)
{
    Answer a;
    a.status = status;
    a.body = text.toUtf8();
    a.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    a.delayMs = delayMs;
    answer(path, std::move(a));
}

// A path has one standing answer; serving it again replaces the earlier handler.
void FakeNetwork::serve(const QString &path, Handler handler) { m_standing[path] = std::move(handler); }

void FakeNetwork::serveFile(const QString &path, const QString &file, int status)
{
    // The file is read once, here, and each request gets a copy; later changes to the file have no
    // effect, and a missing one is reported at setup.
    serve(path, [answer = fileAnswer(file, status)](const nlohmann::json &) { return answer; });
}

void FakeNetwork::drop(const QString &path, int delayMs)
{
    Answer a;
    a.drop = true;
    a.delayMs = delayMs;
    answer(path, std::move(a));
}

void FakeNetwork::reset()
{
    m_answers.clear();
    m_log = nlohmann::json::array();
}

std::vector<nlohmann::json> FakeNetwork::requestsOf(const std::string &path) const
{
    std::vector<nlohmann::json> out;
    for (const auto &r : m_log) {
        if (r["path"] == path)
            out.push_back(r);
    }
    return out;
}

QNetworkReply *FakeNetwork::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    const QUrl url = request.url();
    // Reading consumes the outgoing device, so the text is kept for both the log and the upload
    // size. Requests without a body pass a null device.
    const QByteArray body = outgoingData ? outgoingData->readAll() : QByteArray();
    const QString method = op == PostOperation ? QStringLiteral("POST") : QStringLiteral("GET");
    const QString path = apiPath(url);

    nlohmann::json params = nlohmann::json::object();
    // A key repeated in the query keeps its last value: "a=1&a=2" is logged as a = "2". The target
    // below retains both.
    for (const auto &[k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        params[k.toStdString()] = v.toStdString();
    nlohmann::json headers = nlohmann::json::object();
    for (const QByteArray &name : request.rawHeaderList())
        headers[name.toStdString()] = request.rawHeader(name).toStdString();
    QString target = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    const nlohmann::json logged = {{"method", method.toStdString()}, {"path", path.toStdString()},
                                   {"target", target.toStdString()}, {"params", params},
                                   {"body", body.toStdString()},     {"headers", headers}};
    // Logged before an answer is chosen, so dropped and unknown requests appear in the log too.
    m_log.push_back(logged);

    std::optional<Answer> found;
    auto it = m_answers.find(path);
    if (it != m_answers.end()) {
        auto &list = it->second;
        // Takes the first script that has uses left and fits the method. Used-up scripts stay in
        // the list with times 0 and are passed over; a negative count never runs down, so such a
        // script hides later ones for the same method.
        const auto match = std::find_if(list.begin(), list.end(), [&](const Answer &a) {
            return a.times != 0 && (a.method.isEmpty() || a.method == method);
        });
        if (match != list.end()) {
            // The copy is taken before the count drops. With times 2, the first two matching
            // requests leave 1 and then 0, and the third moves on to the next script or the
            // standing answer.
            found = *match;
            if (match->times > 0)
                --match->times;
        }
    }
    if (!found) {
        const auto standing = m_standing.find(path);
        // The handler runs anew for each request and sees the same JSON that was logged, so it can
        // answer by params or body.
        found = standing != m_standing.end() ? standing->second(logged) : jsonAnswer(404, {{"message", "not found"}});
    }
    return new FakeReply(op, request, std::move(*found), body.size(), this);
}

} // namespace kivorel::test
