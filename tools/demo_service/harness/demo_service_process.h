#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <memory>

namespace kivorel::test {

// Runs the demo service as a child process on a free loopback port and drives its
// control endpoints. The service stops with this object.
//
//     DemoServiceProcess demo;
//     ASSERT_TRUE(demo.start());
//     LocalStorageCore().save("appURL", demo.baseUrl().toStdString());
//     demo.script("faq", 503);                    // the next answers to "faq"
//     ... run the client ...
//     auto log = demo.requests();                 // [{method, path, target, params, body}]
//
// Control calls are synchronous (they do not need the Qt event loop).
class DemoServiceProcess {
public:
    DemoServiceProcess();
    ~DemoServiceProcess();
    DemoServiceProcess(const DemoServiceProcess &) = delete;
    DemoServiceProcess &operator=(const DemoServiceProcess &) = delete;

    // Starts the service (extra arguments: --fixtures DIR, --media DIR, --tls-cert PEM
    // --tls-key PEM [--tls-port N]); false on failure. The bootstrap archive's password
    // is taken from $KIVOREL_DEMO_ARCHIVE_PASSWORD of this process.
    bool start(const QStringList &extraArgs = {});
    void stop();
    bool isRunning() const;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>/": what the client keeps under "appURL".
    QString baseUrl() const;
    // "localhost:<port>" of the TLS listener, the configuration host; empty without TLS.
    QString tlsHost() const { return m_tlsHost; }

    // Scripted answers for an API path (no leading "/"), taken before the real
    // endpoint: `times` answers (-1 = until reset), only for `method` when given.
    bool script(const QString &path, int status, const nlohmann::json &body = nlohmann::json::object(), int delayMs = 0,
                const QString &method = {}, int times = -1);
    bool scriptText(const QString &path, int status, const QString &text, int delayMs = 0);
    // The next answers of the "dl/" download files: {"drop_after", "ignore_range",
    // "status", "no_length", "rate", "times"} (see features/downloads.cpp).
    bool scriptDownload(const nlohmann::json &script) { return control("/__control/download_script", script); }
    // Every download file becomes another version: other bytes, ETag and size.
    bool setDownloadVersion(int version, long long sizeDelta = 0)
    {
        return control("/__control/download_version", {{"version", version}, {"size_delta", sizeDelta}});
    }
    bool resetDownloadScripts() { return control("/__control/download_script_reset", nlohmann::json::object()); }
    // The user's wishlist becomes 30 titles, one of them twice on the first page
    // (features/wishlist_edits.cpp).
    bool seedWishlist(long long userId) { return control("/__control/seed_wishlist", {{"user", userId}}); }
    // Forgets every script and the request log.
    bool reset();
    // Every API request received since the last reset, oldest first:
    // {"method", "path", "target" (raw, as sent), "params" (decoded query), "body" (raw text)}.
    nlohmann::json requests() const;
    // A session (token, user id) that endpoints needing a session accept.
    bool addSession(const QString &token, long long userId);
    // A value a feature keeps for tests (GET /__control/value), empty when none:
    // "captcha" is the text of the captcha issued last.
    QString controlValue(const QString &name) const;
    QString captchaText() const { return controlValue(QStringLiteral("captcha")); }

    // The password-recovery code pending for a user name or e-mail; empty when none.
    QString recoveryCode(const QString &user) const;
    // A sign-in code for the user, made as the service's web site would; empty on failure.
    QString makeLoginCode(long long userId) const;

    // The executable that start() runs.
    static QString executablePath();

private:
    bool control(const char *path, const nlohmann::json &body) const;

    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_tlsHost;
};

} // namespace kivorel::test
