#pragma once

#include "account/recovery/forget_password_service.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The recovery page: the first step from its field, the code sheet's resend and
// submit. The page tells it whether the sheet is up; messages of a step show only
// while what they belong to is still shown.
class ForgotPasswordController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool sheetShown READ sheetShown WRITE setSheetShown NOTIFY sheetShownChanged)

public:
    static QString successText() { return QStringLiteral("رمز عبور با موفقیت بروز شد"); }

    explicit ForgotPasswordController(QObject *parent = nullptr);

    bool sheetShown() const { return m_sheetShown; }
    void setSheetShown(bool shown);

    // The button "بازیابی رمز عبور": the field is sent as typed, empty too.
    Q_INVOKABLE void requestCode(const QString &email);
    // The sheet's resend: the first step again; a success replaces the sheet.
    Q_INVOKABLE void resend(const QString &email);
    // The sheet's confirm, with equal passwords: the second step.
    Q_INVOKABLE void submit(const QString &email, const QString &code, const QString &password);

    QCoro::Task<void> sendFirstStep(QString email, bool fromSheet);
    QCoro::Task<void> sendSecondStep(QString email, QString code, QString password);

signals:
    void sheetShownChanged();
    // Opens a new code sheet (empty fields, a new countdown).
    void openSheet();
    void closeSheet();

private:
    bool m_sheetShown = false;
};

} // namespace kivorel::account
