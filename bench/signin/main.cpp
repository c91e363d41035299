// 50 captcha sign-ins of the demo account through AuthenticationService, each timed
// from the call to its result with the user id and both tokens stored (the captcha
// is fetched before, untimed), against the same POST body sent to the same path with
// a bare QNetworkAccessManager followed by two bare keychain writes of the token,
// turn about in the same run. Both sides use the session keychain when one answers
// (the client falls back to its preferences file otherwise; the baseline's writes
// then fail as fast as the keychain refuses them).

#include "account/services/authentication_service.h"
#include "bench_support.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "demo_service_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <qt6keychain/keychain.h>

#include <cstdio>
#include <functional>
#include <optional>

using namespace kivorel;

namespace {

constexpr int kRuns = 50;
const QString kUser = QStringLiteral("sara.m");
const QString kPassword = QStringLiteral("demo-pass-2026");

bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

template <typename T>
std::optional<T> await(QCoro::Task<T> task)
{
    std::optional<T> out;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<void> {
        out = co_await std::move(task);
        done = true;
    };
    auto running = runner();
    waitFor([&] { return done; });
    return out;
}

void awaitVoid(QCoro::Task<void> task)
{
    bool done = false;
    auto runner = [&]() -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
    };
    auto running = runner();
    waitFor([&] { return done; });
}

// A captcha issued as the dialog asks for one; its text from the control interface.
QString freshCaptcha(QNetworkAccessManager &nam, const test::DemoServiceProcess &demo)
{
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(demo.baseUrl() + QStringLiteral("captcha?t=1"))));
    waitFor([reply] { return reply->isFinished(); });
    reply->deleteLater();
    return demo.captchaText();
}

// Once a keychain write timed out, the baseline keeps its token in a file, as the
// client's vault does: a silent keychain would otherwise cost each write its time-out.
bool g_keychainSilent = false;

bool bareWrite(const QString &service, const QString &key, const QString &value)
{
    if (g_keychainSilent) {
        QSettings file(QDir::temp().filePath(service + QStringLiteral(".ini")), QSettings::IniFormat);
        file.setValue(key, value);
        file.sync();
        return file.status() == QSettings::NoError;
    }
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(value);
    bool done = false, ok = false;
    const auto watch = QObject::connect(job, &QKeychain::Job::finished, [&](QKeychain::Job *j) {
        ok = j->error() == QKeychain::NoError;
        done = true;
    });
    job->start();
    if (!waitFor([&] { return done; }, int(SessionVault::instance().jobTimeout().count()))) {
        QObject::disconnect(watch); // the job deletes itself whenever it ends
        g_keychainSilent = true;
    }
    return ok;
}

// The bare side: the same body POSTed, its token read, two keychain writes.
double bareSignIn(QNetworkAccessManager &nam, const QString &base, const QString &captcha, const QString &service,
                  bool &ok)
{
    const nlohmann::json body = {{"username", kUser.toStdString()},
                                 {"password", kPassword.toStdString()},
                                 {"captcha", captcha.toStdString()}};
    QElapsedTimer t;
    t.start();
    QNetworkRequest request(QUrl(base + QStringLiteral("loginwithcaptcha")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = nam.post(request, QByteArray::fromStdString(body.dump()));
    waitFor([reply] { return reply->isFinished(); });
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    const auto doc = nlohmann::json::parse(answer.constData(), answer.constData() + answer.size(), nullptr, false);
    const QString token = doc.is_object() && doc.value("token", nlohmann::json()).is_string()
                              ? QString::fromStdString(doc["token"].get<std::string>())
                              : QString();
    bareWrite(service, QStringLiteral("bareAccess"), token);
    bareWrite(service, QStringLiteral("bareRefresh"), token);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    ok = !token.isEmpty();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    test::DemoServiceProcess demo;
    if (!dir.isValid() || !demo.start()) {
        std::fprintf(stderr, "signin: the demo service did not start\n");
        return 1;
    }
    const QString service = QStringLiteral("KivorelBenchSignin-%1").arg(QCoreApplication::applicationPid());
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().setServiceName(service);
    SessionVault::instance().resetForTests();
    awaitVoid(SessionVault::instance().load());
    LocalStorageCore().save(LocalStorageCore::kAppUrl, demo.baseUrl().toStdString());
    const bool keychain = SessionVault::instance().mode() == SessionVault::Mode::Keychain;

    QNetworkAccessManager nam;
    std::vector<double> client, bare;
    int failures = 0;
    for (int i = 0; i < kRuns + 2; ++i) {
        // Signed out before each sign-in, so both send the same body.
        JwtTokenHelper().clearJwtTokens();
        waitFor([] { return false; }, 20);

        QString code = freshCaptcha(nam, demo);
        QElapsedTimer t;
        t.start();
        const auto result = await(account::AuthenticationService::authenticateUserWithCaptcha(code, kPassword, kUser));
        const double ours = double(t.nsecsElapsed()) / 1e6;
        if (!result || result->state != account::LoginState::success || !JwtTokenHelper().existJwtToken())
            ++failures;

        code = freshCaptcha(nam, demo);
        bool ok = false;
        const double theirs = bareSignIn(nam, demo.baseUrl(), code, service, ok);
        failures += !ok;
        if (i >= 2) { // two warm-up rounds
            client.push_back(ours);
            bare.push_back(theirs);
        }
    }
    JwtTokenHelper().clearJwtTokens();
    for (const char *key : {"bareAccess", "bareRefresh"}) {
        auto *job = new QKeychain::DeletePasswordJob(service);
        job->setKey(QLatin1String(key));
        bool done = false;
        QObject::connect(job, &QKeychain::Job::finished, [&](QKeychain::Job *) { done = true; });
        job->start();
        waitFor([&] { return done; }, 3000);
    }

    const double ours = bench::median(client);
    const double theirs = bench::median(bare);
    std::printf("signin: %d sign-ins each, token store %s, %d failed\n", kRuns,
                keychain ? "keychain" : "preferences file (no keychain answered)", failures);
    std::printf("signin: authenticateUserWithCaptcha median %.3f ms\n", ours);
    std::printf("signin: bare POST + two keychain writes median %.3f ms\n", theirs);
    if (failures > 0)
        return 1;
    bench::printSpread("signin_vs_bare_post_and_keychain", bench::side("authenticateUserWithCaptcha", client, "ms"),
                       bench::side("bare POST + two keychain writes", bare, "ms"));
    bench::printFigure("signin_vs_bare_post_and_keychain", theirs > 0 ? ours / theirs : 0, 1.3);
    return 0;
}
