/*
 * Shows message bars one at a time, with the others waiting in a queue. A new bar goes through the
 * duplicate check into the queue, and showNext moves the front one into m_current and starts its
 * timer. The timer and an early dismissal both clear m_current and call showNext again, so the
 * chain runs until the queue is empty. One signal covers the properties of the current bar.
 */
#include "core/ui/snack_mixin.h"

#include <QQmlEngine>

#include <algorithm>

namespace kivorel {

SnackMixin::SnackMixin(QObject *parent) : QObject(parent) { }

SnackMixin &SnackMixin::instance()
{
    static SnackMixin *snack = new SnackMixin; // outlives every view tree
    return *snack;
}

SnackMixin *SnackMixin::create(QQmlEngine *, QJSEngine *)
{
    auto *snack = &instance();
    QQmlEngine::setObjectOwnership(snack, QQmlEngine::CppOwnership);
    return snack;
}

QString SnackMixin::extractErrorMessage(const ClientErrorInfo &error)
{
    if (error.body) {
        const nlohmann::json &body = *error.body;
        if (body.is_object()) {
            auto it = body.find("message");
            // A string here wins over the client's own message, even when it is empty; a number or
            // object under the same key is passed over.
            if (it != body.end() && it->is_string())
                return QString::fromStdString(it->get<std::string>());
        }
    }
    // No usable body: the client's own message, when it has one.
    return error.message.isEmpty() ? unexpectedErrorText() : error.message;
}

SnackMixin::Bar SnackMixin::errorBar(double w, const QString &text)
{
    // Margins from the window edges: left 80 % of the width, right 16, bottom 32.
    return Bar{true, text, w * 0.8, w * 0.2 - 16, 32};
}

SnackMixin::Bar SnackMixin::successBar(double w, const QString &text) { return Bar{false, text, w / 3.0, w / 3.0, 0}; }

void SnackMixin::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    emit windowWidthChanged();
}

void SnackMixin::enqueue(Bar bar)
{
    // Repeated clicks would otherwise keep one message up for a minute.
    const auto same = [&bar](const Bar &other) { return other.text == bar.text && other.error == bar.error; };
    // Geometry is not compared, so a resize does not let a duplicate in. The same text as an error
    // and as a success counts as two messages.
    if ((m_current && same(*m_current)) || std::any_of(m_queue.begin(), m_queue.end(), same))
        return;
    m_queue.push_back(std::move(bar));
    if (!m_current)
        showNext();
}

void SnackMixin::showNext()
{
    if (m_queue.empty()) {
        if (m_current) {
            m_current.reset();
            emit changed();
        }
        return;
    }
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    const auto duration = m_current->error ? kErrorDuration : kSuccessDuration;
    m_timer = scheduler().schedule(duration, [this] {
        m_timer = 0;
        // Cleared before showNext, which then stays silent on an empty queue; the check after it
        // emits for that case. Each step thus emits once.
        m_current.reset();
        showNext();
        if (!m_current)
            emit changed();
    });
    emit changed();
}

void SnackMixin::dismissCurrent()
{
    if (!m_current)
        return;
    // Left running, the old timer would clear the following bar before its time.
    scheduler().cancel(m_timer);
    m_timer = 0;
    m_current.reset();
    showNext();
    if (!m_current)
        emit changed();
}

} // namespace kivorel
