#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The captcha dialog of the sign-in: fetches a captcha image address, takes the
// typed code and signs in with it. On success it reports the user id once; a
// failure shows its message and fetches a new captcha. Once the dialog is closed
// late replies change nothing.
class CaptchaLoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userName MEMBER m_userName NOTIFY credentialsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY credentialsChanged)
    Q_PROPERTY(QString captcha READ captcha WRITE setCaptcha NOTIFY captchaChanged)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // How long the picture may take: as long as the service's answers.
    Q_PROPERTY(int imageTimeoutMs READ imageTimeoutMs CONSTANT)

public:
    static QString noImageText() { return QStringLiteral("تصویر کد امنیتی دریافت نشد. دوباره تلاش کنید."); }
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }
    static QString emptyCodeText() { return QStringLiteral("کد امنیتی را وارد کنید"); }
    static QString wrongCodeText() { return QStringLiteral("کد اشتباه است!"); }

    explicit CaptchaLoginController(QObject *parent = nullptr);

    QString captcha() const { return m_captcha; }
    void setCaptcha(const QString &captcha);
    QUrl imageUrl() const { return m_imageUrl; }
    bool loading() const { return m_loading; }
    bool submitting() const { return m_submitting; }
    QString errorText() const { return m_errorText; }
    bool closed() const { return m_closed; }
    static int imageTimeoutMs();

    // A new captcha; the dialog runs it when it opens and from its refresh controls.
    Q_INVOKABLE void loadCaptcha();
    // Signs in with the trimmed code.
    Q_INVOKABLE void submit();
    // The dialog has gone: nothing more is shown or reported.
    Q_INVOKABLE void close();

    QCoro::Task<void> runLoadCaptcha();
    QCoro::Task<void> runSubmit();

signals:
    void credentialsChanged();
    void captchaChanged();
    void changed();
    // The sign-in succeeded; the dialog closes returning this id.
    void succeeded(const QString &userId);

private:
    QString m_userName;
    QString m_password;
    QString m_captcha;
    QUrl m_imageUrl;
    bool m_loading = true;
    bool m_submitting = false;
    bool m_closed = false;
    QString m_errorText;
    quint64 m_loadSerial = 0;
};

} // namespace kivorel::account
