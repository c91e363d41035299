#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The sign-in and sign-up page: the tab and gender it reads from their providers,
// the four typed texts (user name and password shared by both tabs) and the sending.
// The sign-in tab hands user name and password to the captcha dialog; the sign-up
// tab sends at once. A success clears the user-bound data, publishes the id and
// restarts the view tree.
class SignInUpController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int initialIndex READ initialIndex NOTIFY tabChanged)
    Q_PROPERTY(bool isSignIn READ isSignIn NOTIFY tabChanged)
    Q_PROPERTY(int gender READ gender NOTIFY genderChanged)
    Q_PROPERTY(QString userName MEMBER m_userName NOTIFY textsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY textsChanged)
    Q_PROPERTY(QString mobile MEMBER m_mobile NOTIFY textsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY textsChanged)

public:
    static QString checkFieldsText() { return QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید"); }

    explicit SignInUpController(QObject *parent = nullptr);

    int initialIndex() const;
    bool isSignIn() const { return initialIndex() == 0; }
    int gender() const;

    // The toggle's choice (-1, none, counts as sign-in).
    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void selectGender(int gender);
    // The current tab: sign-in asks for the captcha dialog, sign-up sends the form.
    Q_INVOKABLE void submit();
    // What the captcha dialog returned: a user id finishes the sign-in, empty text nothing.
    Q_INVOKABLE void captchaFinished(const QString &userId);
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openEasyLogin();

    QCoro::Task<void> signUp();

signals:
    void tabChanged();
    void genderChanged();
    void textsChanged();
    // The sign-in tab's fields are filled: the page opens the captcha dialog.
    void captchaRequested(const QString &userName, const QString &password);

private:
    QString m_userName;
    QString m_email;
    QString m_mobile;
    QString m_password;
    state::Watch<std::shared_ptr<state::ValueNotifier<int>>> m_tabWatch;
    state::Watch<std::shared_ptr<state::ValueNotifier<int>>> m_genderWatch;
};

} // namespace kivorel::account
