#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The sign-in by code page. Signed in (its flag, fixed when the page is made) it
// shows a sign-in code for the current user, fetched once per opening; signed out it
// takes a code from the service's site and signs in with it.
class EasyLoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn WRITE setIsLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QrStatus qrStatus READ qrStatus NOTIFY qrChanged)
    Q_PROPERTY(QString code READ code NOTIFY qrChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY qrChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    enum class QrStatus { Waiting, Failed, Empty, Ready };
    Q_ENUM(QrStatus)

    static constexpr int kCodeLength = 6;
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }
    static QString wrongCodeText() { return QStringLiteral("کد اشتباه است!"); }
    static QString loadFailedText() { return QStringLiteral("Failed to load login data"); }

    explicit EasyLoginController(QObject *parent = nullptr);

    bool isLoggedIn() const { return m_isLoggedIn; }
    void setIsLoggedIn(bool signedIn);
    QrStatus qrStatus() const { return m_qrStatus; }
    QString code() const { return m_code; }
    QString failureText() const { return m_failureText; }
    bool submitting() const { return m_submitting; }

    // The page's first load (its own timer): the QR face asks for its code, once.
    Q_INVOKABLE void open();
    // The confirm button and Enter: the typed code without surrounding blanks;
    // an empty one does nothing.
    Q_INVOKABLE void submitCode(const QString &text);

    QCoro::Task<void> fetchLoginData();
    QCoro::Task<void> loginCodeByWebsite(QString code);

signals:
    void isLoggedInChanged();
    void qrChanged();
    void submittingChanged();

private:
    void setQr(QrStatus status, QString code, QString failure);
    void setSubmitting(bool on);

    bool m_isLoggedIn = false;
    bool m_opened = false;
    QrStatus m_qrStatus = QrStatus::Waiting;
    QString m_code;
    QString m_failureText;
    bool m_submitting = false;
};

} // namespace kivorel::account
