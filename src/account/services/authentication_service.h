#pragma once

#include "account/services/authenication_result.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// Sign-up and sign-in with a captcha. A success (status 200, "flag" true, a user id
// and a non-empty token) stores the id and the token before it returns; every
// failure, the HTTP core's errors included, is an `error` result and stores nothing.
// No reply, password or token is ever logged.
class AuthenticationService {
public:
    static QString serverErrorText() { return QStringLiteral("خطای سرور"); }
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    // POST "register"; gender is "man" or "woman".
    static QCoro::Task<AuthenicationResult> authenticateUser(QString email, QString gender, QString password,
                                                             QString mobile, QString username);
    // POST "loginwithcaptcha" with the code the user read from the captcha image.
    static QCoro::Task<AuthenicationResult> authenticateUserWithCaptcha(QString captcha, QString password,
                                                                        QString username);
};

} // namespace kivorel::account
