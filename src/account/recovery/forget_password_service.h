#pragma once

#include "account/recovery/forgot_password_result.h"
#include "core/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

inline const state::StateProvider<ForgotState> forgotStateProvider{{.name = "forgotStateProvider"}, ForgotState::idle};

// The account id the first step's reply gave ("0" when it gave none); the second
// step sends it back. Lives for the run; each successful reply overwrites it.
extern QString recoveryUserID;

// Both requests of password recovery: the first sends a code for the account named
// by `email` (a user name or an e-mail address), the second sets the new password.
class ForgetPasswordService {
public:
    static QString serverErrorText() { return QStringLiteral("خطای سرور"); }
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    // isSubmit false: POST "forgetPass"; true: POST "forgetPassSubmit" with the code,
    // recoveryUserID and the new password twice. The HTTP core's errors and an
    // unreadable reply become an error result too.
    static QCoro::Task<ForgotPasswordResult> forgotPassUser(state::ProviderContainer &ref, bool isSubmit, QString email,
                                                            QString code = {}, QString newPassword = {},
                                                            QString reNewPassword = {});
};

} // namespace kivorel::account
