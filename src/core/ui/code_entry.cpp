/*
 * Holds the state behind code and password entry: paste text cut to the cells, a hidden-text flag,
 * and two code sheets that emit submitted when their checks pass. In VerifyCodeState a chain of
 * timers drives the countdown: tick() schedules the next tick(), and m_timer holds the pending id,
 * zero when there is none.
 */
#include "core/ui/code_entry.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kivorel {

// A negative cell count is raised to 0, since left() returns the whole string for one; " 12345 "
// with 4 cells gives "1234".
QString pinPasteText(const QString &clipboard, int cells) { return clipboard.trimmed().left(qMax(0, cells)); }

QString PinClipboard::offer(int cells)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? pinPasteText(clipboard->text(), cells) : QString();
}

void TextFieldState::setPassword(bool p)
{
    if (p == m_password)
        return;
    m_password = p;
    emit changed();
}

void TextFieldState::toggle()
{
    m_hidden = !m_hidden;
    emit changed();
}

VerifyCodeState::VerifyCodeState(QObject *parent) : VerifyCodeState(Scheduler::system(), parent) { }

VerifyCodeState::VerifyCodeState(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(&scheduler)
{
    startTimer();
}

// The scheduled callback captures this, so it must be cancelled before the object goes.
VerifyCodeState::~VerifyCodeState() { stop(); }

void VerifyCodeState::setCodeLength(int n)
{
    if (n == m_length || n <= 0)
        return;
    m_length = n;
    emit changed();
}

void VerifyCodeState::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit changed();
}

void VerifyCodeState::startTimer()
{
    stop();
    m_timer = m_scheduler->schedule(std::chrono::seconds(1), [this] { tick(); });
}

void VerifyCodeState::stop()
{
    if (m_timer)
        m_scheduler->cancel(m_timer);
    m_timer = 0;
}

void VerifyCodeState::tick()
{
    m_timer = 0;
    // Counting from 60, the 60th tick reaches 0 and the 61st puts 60 back, the value
    // resendEnabled() compares with.
    if (m_count != 0) {
        --m_count;
        m_timer = m_scheduler->schedule(std::chrono::seconds(1), [this] { tick(); });
    } else {
        m_count = kCountFrom; // ran out: ticking ends, resend is offered again
    }
    emit changed();
}

void VerifyCodeState::resend()
{
    if (!resendEnabled())
        return;
    startTimer();
    emit resendRequested();
}

void VerifyCodeState::confirm(const QString &password, const QString &repeat)
{
    m_mismatch = password != repeat;
    // Emptiness is reported only for an equal pair, so both flags are never set together.
    m_empty = !m_mismatch && password.isEmpty();
    emit changed();
    if (!m_mismatch && !m_empty)
        emit submitted(m_code, password);
}

void VerifyEmailCodeState::setCodeLength(int n)
{
    if (n == m_length || n <= 0)
        return;
    m_length = n;
    emit changed();
}

void VerifyEmailCodeState::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit changed();
}

void VerifyEmailCodeState::confirm()
{
    if (canConfirm())
        emit submitted(m_code);
}

} // namespace kivorel
