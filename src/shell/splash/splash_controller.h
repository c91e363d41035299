#pragma once

#include "data/models/kivorel_splash_model.h"
#include "shell/bootstrap/kivorel_config_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kivorel {

// The splash screen's logic: discovers the service address, loads the home payload,
// applies its global settings and runs the version gate. The view (SplashPage.qml)
// owns one, tells it when the first frame is drawn, and shows its state.
// A step that ends after the view has gone (or after it navigated away) does nothing.
class SplashController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool errorShown READ errorShown NOTIFY changed)
    Q_PROPERTY(Dialog dialog READ dialog NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    enum Dialog { NoDialog, OptionalUpdate, CompulsoryUpdate };
    Q_ENUM(Dialog)

    // The application's own build number, shown as "ورژن 1.5".
    static constexpr int kBuildNumber = 15;
    static inline const QString kUpdateNotOpenedText = QStringLiteral("نشانی بروزرسانی باز نشد");

    // What the bootstrap talks to; tests replace any of them.
    struct Services {
        std::function<QCoro::Task<KivorelConfigModel>()> getConfig;
        std::function<QCoro::Task<std::optional<QString>>(QString)> manageZip;
        // Invalidates the kept home payload and waits for the new one.
        std::function<QCoro::Task<KivorelSplashModel>()> loadHome;
        std::function<bool()> hasSession;
        std::function<QCoro::Task<bool>(QString access, QString refresh)> saveTokens;
        std::function<bool(const QUrl &)> openUrl;
        std::function<void(int code)> exit;
        std::function<void(const QString &route)> replaceRoute;
    };
    // The installation settings, the configuration request, the archive, the provider,
    // the session, the desktop and the Navigator.
    static Services defaultServices();

    explicit SplashController(QObject *parent = nullptr);
    ~SplashController() override;
    void setServices(Services services) { m_services = std::move(services); }

    bool errorShown() const { return m_errorShown; }
    Dialog dialog() const { return m_dialog; }
    QString versionText() const;

    // After the first frame: starts the bootstrap without waiting.
    Q_INVOKABLE void redirectPage();
    // Calls redirectPage() and tells firstFrameDrawn() once `window` has shown its first
    // frame. The render thread swaps; the call is queued to this object, so a page gone
    // meanwhile drops it (a QML handler on that thread's signal left a proxy behind).
    Q_INVOKABLE void watchFrames(QQuickWindow *window);
    // The error view's "تلاش مجدد": the whole bootstrap from the configuration request on.
    Q_INVOKABLE void retry();
    // Optional dialog "بیخیال": on to "/landing".
    Q_INVOKABLE void skipUpdate();
    // Compulsory dialog "بیخیال ( خروج )": the program ends with code 0.
    Q_INVOKABLE void exitProgram();
    // "بروزرسانی": closes the dialog and opens "dllink_app" when it is an https address;
    // an error bar says so when it could not be opened.
    Q_INVOKABLE void update();
    // The view's log lines.
    Q_INVOKABLE void logLine(const QString &text) const;

    QCoro::Task<void> getConfig();
    QCoro::Task<void> getHomeContentMac();

    // The newest version from "version_app" ("0" when absent); nothing when it is
    // not a whole number.
    static std::optional<qint64> newestVersion(const KivorelSplashModel &payload);
    // globalOnlinePlayInterval, the default years, and the token renewal while a session exists.
    static QCoro::Task<void> setSettings(KivorelSplashModel payload, Services services);

signals:
    void changed();
    void firstFrameDrawn();

private:
    void leaveFor(const QString &route);
    void setError(bool shown);

    Services m_services;
    bool m_shown = true;
    bool m_started = false;
    bool m_errorShown = false;
    Dialog m_dialog = NoDialog;
    QString m_updateAddress;
    QMetaObject::Connection m_frames;
};

} // namespace kivorel
