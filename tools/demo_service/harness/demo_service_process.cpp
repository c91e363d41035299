/*
 * Starts the service executable, learns its address from the lines it prints on stdout, and then
 * talks to it over loopback HTTP. start() has to succeed first, because the port it stores is what
 * the base address and the control calls use. Each control call opens its own blocking client, and
 * a failed one comes back as false or an empty value, not as an exception. stop() ends the child
 * and clears the port and TLS host, and both start() and the destructor go through it.
 */
#include "demo_service_process.h"

#include <QUrl>
#include <httplib.h>

#include <csignal>
#include <sys/prctl.h>

namespace kivorel::test {

DemoServiceProcess::DemoServiceProcess() = default;

DemoServiceProcess::~DemoServiceProcess() { stop(); }

QString DemoServiceProcess::executablePath() { return QStringLiteral(KIVOREL_DEMO_SERVICE_PATH); }

bool DemoServiceProcess::start(const QStringList &extraArgs)
{
    // A second start() replaces the running service, and the port stays 0 if this start fails
    // early.
    stop();
    m_process = std::make_unique<QProcess>();
    // Only stderr goes to the parent's; stdout must stay readable here, since the address arrives
    // on it.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes never runs stop(): the service then ends with it instead of
    // holding its port and files until the machine stops.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Port 0 makes the service pick a free one. extraArgs come last, so a "--port" among them
    // wins.
    m_process->start(executablePath(), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArgs);
    if (!m_process->waitForStarted(10000))
        return false;
    // With TLS a second line names the configuration host.
    const int lines = extraArgs.contains(QStringLiteral("--tls-cert")) ? 2 : 1;
    QByteArray out;
    // Output can arrive in pieces, so whole lines are counted by their newlines. The 10 seconds
    // apply to each wait, not to the loop. On a false return the child is kept until the next
    // stop().
    while (out.count('\n') < lines) {
        if (!m_process->waitForReadyRead(10000))
            return false;
        out += m_process->readAll();
    }
    const QList<QByteArray> parts = out.split('\n');
    const QUrl url(QString::fromUtf8(parts.at(0)).trimmed());
    m_port = url.port();
    m_tlsHost = lines == 2 ? QString::fromUtf8(parts.at(1)).trimmed() : QString();
    return m_port > 0;
}

// May block for about 10 seconds: 5 after the polite request to end, 5 more after the kill. Does
// nothing when there is no process, so repeated calls are fine.
void DemoServiceProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
    m_port = 0;
    m_tlsHost.clear();
}

bool DemoServiceProcess::isRunning() const { return m_process && m_process->state() == QProcess::Running; }

QString DemoServiceProcess::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

// True only for status 200; a failed connection and any other status both give false.
bool DemoServiceProcess::control(const char *path, const nlohmann::json &body) const
{
    httplib::Client client("127.0.0.1", m_port);
    auto res = client.Post(path, body.dump(), "application/json");
    return res && res->status == 200;
}

bool DemoServiceProcess::script(const QString &path, int status, const nlohmann::json &body, int delayMs,
                                const QString &method, int times)
{
    // The "method" key is added only when one is given, so the service can tell a script without a
    // method apart.
    nlohmann::json in{{"path", path.toStdString()},
                      {"status", status},
                      {"body", body},
                      {"delay_ms", delayMs},
                      {"times", times}};
    if (!method.isEmpty())
        in["method"] = method.toStdString();
    return control("/__control/script", in);
}

bool DemoServiceProcess::scriptText(const QString &path, int status, const QString &text, int delayMs)
{
    // Sends "text" where script() sends "body", and names neither a method nor a number of times.
    return control("/__control/script", {{"path", path.toStdString()},
                                         {"status", status},
                                         {"text", text.toStdString()},
                                         {"delay_ms", delayMs}});
}

bool DemoServiceProcess::reset() { return control("/__control/reset", nlohmann::json::object()); }

nlohmann::json DemoServiceProcess::requests() const
{
    httplib::Client client("127.0.0.1", m_port);
    auto res = client.Get("/__control/log");
    if (!res || res->status != 200)
        return nlohmann::json::array();
    // Parsing without exceptions yields a discarded value for malformed JSON. An empty array can
    // mean an empty log or a failed request.
    return nlohmann::json::parse(res->body, nullptr, false);
}

bool DemoServiceProcess::addSession(const QString &token, long long userId)
{
    return control("/__control/session", {{"token", token.toStdString()}, {"user_id", userId}});
}

QString DemoServiceProcess::controlValue(const QString &name) const
{
    httplib::Client client("127.0.0.1", m_port);
    auto res = client.Get("/__control/value", httplib::Params{{"name", name.toStdString()}}, httplib::Headers{});
    if (!res || res->status != 200)
        return {};
    const auto body = nlohmann::json::parse(res->body, nullptr, false);
    // A missing or non-string value gives an empty result, the same as a failed request.
    if (!body.is_object() || !body.contains("value") || !body["value"].is_string())
        return {};
    return QString::fromStdString(body["value"].get<std::string>());
}

QString DemoServiceProcess::recoveryCode(const QString &user) const
{
    httplib::Client client("127.0.0.1", m_port);
    const httplib::Params params{{"user", user.toStdString()}};
    auto res = client.Get("/__control/recovery_code", params, httplib::Headers{});
    if (!res || res->status != 200)
        return {};
    const auto body = nlohmann::json::parse(res->body, nullptr, false);
    return body.is_object() && body.contains("code") ? QString::fromStdString(body["code"].get<std::string>())
                                                     : QString();
}

// Posts by itself because control() reports only success, and here the code in the answer is
// needed.
QString DemoServiceProcess::makeLoginCode(long long userId) const
{
    httplib::Client client("127.0.0.1", m_port);
    auto res = client.Post("/__control/login_code", nlohmann::json{{"user_id", userId}}.dump(), "application/json");
    if (!res || res->status != 200)
        return {};
    const auto body = nlohmann::json::parse(res->body, nullptr, false);
    return body.is_object() && body.contains("code") ? QString::fromStdString(body["code"].get<std::string>())
                                                     : QString();
}

} // namespace kivorel::test
