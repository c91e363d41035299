/*
 * Keeps the screen saver from starting by holding an inhibit cookie from the session bus service.
 * setActive() records the wish, and sync() compares it with the cookie held, then asks for one or
 * gives it back. One Inhibit call is in flight at a time, and its answer can run sync() again, so
 * a wish withdrawn meanwhile is still met.
 */
#include "playback/play/display_keeper.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace kivorel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

bool screenSaverRuns()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kService).value();
}

} // namespace

DisplayKeeper::DisplayKeeper(QString reason, QObject *parent) : QObject(parent), m_reason(std::move(reason)) { }

DisplayKeeper::~DisplayKeeper()
{
    // Sent without waiting, since the answer is not needed and the object is going away.
    if (m_cookie) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        call << *m_cookie;
        QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
    }
}

void DisplayKeeper::setActive(bool active)
{
    if (m_wanted == active)
        return;
    m_wanted = active;
    sync();
}

void DisplayKeeper::sync()
{
    if (m_pending)
        return; // the answer in flight calls sync() again
    if (m_wanted && !m_cookie) {
        if (!screenSaverRuns())
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << m_reason;
        m_pending = true;
        auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            // Cleared first, or the sync() below would return at once.
            m_pending = false;
            QDBusPendingReply<quint32> reply = *w;
            if (!reply.isError()) {
                m_cookie = reply.value();
                emit holdingChanged(true);
            }
            // After an error with the wish still standing, another sync() could repeat the failing
            // request over and over.
            if (!reply.isError() || m_wanted == false)
                sync();
        });
    } else if (!m_wanted && m_cookie) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        call << *m_cookie;
        // Forgotten before the signal, so a listener that calls setActive(true) finds no cookie
        // held and can ask anew.
        m_cookie.reset();
        QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
        emit holdingChanged(false);
    }
}

} // namespace kivorel
