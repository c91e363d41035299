#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The password forms of the profile editor and of the password page. A change the
// service accepts ends the session on this device and restarts the interface signed out.
class PasswordChangeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PasswordChangeController(QObject *parent = nullptr);

    // "ویرایش رمز عبور" / "ذخیره": both texts are sent as typed; the service compares them.
    Q_INVOKABLE void change(const QString &newPassword, const QString &repeated);
    QCoro::Task<void> changePassword(QString newPassword, QString repeated);

private:
    bool m_ending = false;
};

} // namespace kivorel::account
