#pragma once

#include "core/util/scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// The clipboard text a PIN input offers to paste: trimmed and cut to its cells.
// Empty: nothing to offer (no dialog).
QString pinPasteText(const QString &clipboard, int cells);

// The clipboard as a long press on a PIN input reads it: nothing is edited until the
// user accepts the offer.
class PinClipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The clipboard text trimmed and cut to the cells; empty: nothing to offer.
    Q_INVOKABLE static QString offer(int cells);
};

// The hidden-text flag of a text field; only password fields start hidden.
class TextFieldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
public:
    using QObject::QObject;
    bool password() const { return m_password; }
    void setPassword(bool p);
    bool hidden() const { return m_password && m_hidden; }
    Q_INVOKABLE void toggle();
signals:
    void changed();

private:
    bool m_password = false;
    bool m_hidden = true;
};

// The password-recovery code sheet: the code, the 60 s resend countdown and the
// new password pair.
class VerifyCodeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int codeLength READ codeLength WRITE setCodeLength NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(bool mismatch READ mismatch NOTIFY changed)
    Q_PROPERTY(bool emptyPassword READ emptyPassword NOTIFY changed)
public:
    static constexpr int kCountFrom = 60;

    explicit VerifyCodeState(QObject *parent = nullptr);
    VerifyCodeState(Scheduler &scheduler, QObject *parent = nullptr);
    ~VerifyCodeState() override;

    int codeLength() const { return m_length; }
    void setCodeLength(int n);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    int countdown() const { return m_count; }
    bool resendEnabled() const { return m_count == kCountFrom; }
    bool canConfirm() const { return m_code.size() == m_length; }
    bool mismatch() const { return m_mismatch; }
    bool emptyPassword() const { return m_empty; }

    // (Re)starts the countdown; at most one timer ticks.
    Q_INVOKABLE void startTimer();
    // The resend button: a new countdown, then the page sends a new code.
    Q_INVOKABLE void resend();
    // Submits when the pair is equal and not empty.
    Q_INVOKABLE void confirm(const QString &password, const QString &repeat);
    // Closing the sheet.
    Q_INVOKABLE void stop();

signals:
    void changed();
    void resendRequested();
    void submitted(const QString &code, const QString &password);

private:
    void tick();

    Scheduler *m_scheduler;
    Scheduler::TimerId m_timer = 0;
    int m_length = 4;
    QString m_code;
    int m_count = kCountFrom;
    bool m_mismatch = false;
    bool m_empty = false;
};

// The e-mail confirmation code sheet.
class VerifyEmailCodeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int codeLength READ codeLength WRITE setCodeLength NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
public:
    using QObject::QObject;
    int codeLength() const { return m_length; }
    void setCodeLength(int n);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool canConfirm() const { return m_code.size() >= m_length; }
    Q_INVOKABLE void confirm();
    Q_INVOKABLE static QString pasteText(const QString &clipboard, int cells) { return pinPasteText(clipboard, cells); }
signals:
    void changed();
    void submitted(const QString &code);

private:
    int m_length = 6;
    QString m_code;
};

} // namespace kivorel
