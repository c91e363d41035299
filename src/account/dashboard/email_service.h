#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The e-mail confirmation's two requests; make one per request. Both show the busy
// overlay (the HTTP core dismisses it); the core's own exceptions pass to the caller.
class EmailService {
public:
    // GET "sendConfirmEmail?user_id=<id>&user_email=": true only for status 200 with
    // "flag" true.
    QCoro::Task<bool> sendConfirmationEmail(QString userId);
    // GET "approveEmail?user_id=<id>&approve_code=<code>": true for status 200 unless
    // the body says "flag" false.
    QCoro::Task<bool> verifyConfirmationCode(QString code, QString userId);
};

} // namespace kivorel::account
