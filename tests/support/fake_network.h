#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace kivorel::test {

// A network in the test process: the HTTP core's requests get replies made here,
// from canned answers, with no socket and no child process. While it lives it is
// the core's network access.
//
//     FakeNetwork net;
//     LocalStorageCore().save("appURL", net.baseUrl().toStdString());
//     net.serveFile("faq", testData("records/faq/list.json")); // the path's standing answer
//     net.script("faq", 503, {}, 0, {}, 1);            // taken first, once
//     net.drop("slow");                                 // the connection closes unanswered
//     ... run the client ...
//     auto log = net.requests();                        // [{method, path, target, params, body, headers}]
//
// Scripts are taken in the order they were given, before the path's standing answer;
// a path with neither answers 404.
class FakeNetwork : public QNetworkAccessManager {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers; // Content-Type is added for JSON bodies
        int delayMs = 0; // between the request going out and the answer
        bool drop = false; // the connection closes without an answer
        QString method; // empty = any
        int times = -1; // -1 = until reset
    };

    // Makes the standing answer of a path from the request (as requests() logs it).
    using Handler = std::function<Answer(const nlohmann::json &request)>;

    FakeNetwork();
    ~FakeNetwork() override;

    // "http://kivorel.fake/": what the client keeps under "appURL".
    static QString baseUrl();

    static Answer jsonAnswer(int status, const nlohmann::json &body, int delayMs = 0);
    // A file as it is; a missing file fails the test.
    static Answer fileAnswer(const QString &file, int status = 200);

    // A scripted answer for an API path (no leading "/").
    void answer(const QString &path, Answer answer);
    void script(const QString &path, int status, const nlohmann::json &body = nlohmann::json::object(), int delayMs = 0,
                const QString &method = {}, int times = -1);
    void scriptText(const QString &path, int status, const QString &text, int delayMs = 0);
    void drop(const QString &path, int delayMs = 0);
    // The standing answer of a path, as a service endpoint would give it.
    void serve(const QString &path, Handler handler);
    void serveFile(const QString &path, const QString &file, int status = 200);
    // Forgets the scripts and the request log; standing answers stay.
    void reset();
    // Every request since the last reset, oldest first: {"method", "path", "target" (as sent,
    // encoded), "params" (decoded query), "body" (raw text), "headers" (by name)}.
    nlohmann::json requests() const { return m_log; }
    // The requests of one path, oldest first.
    std::vector<nlohmann::json> requestsOf(const std::string &path) const;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    std::map<QString, std::vector<Answer>> m_answers;
    std::map<QString, Handler> m_standing;
    nlohmann::json m_log = nlohmann::json::array();
};

} // namespace kivorel::test

#ifdef KIVOREL_TEST_DATA_DIR
namespace kivorel::test {
// A file under tests/data.
inline QString testData(const QString &relative) { return QStringLiteral(KIVOREL_TEST_DATA_DIR "/") + relative; }
} // namespace kivorel::test
#endif
