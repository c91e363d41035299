/*
 * Keeps one lazily created set of player flags, shared by C++ through instance() and by QML
 * through create(). Each setter signals only when its value changes.
 */
#include "playback/player/player_flags.h"

#include <QQmlEngine>

namespace kivorel {

PlayerFlags &PlayerFlags::instance()
{
    static PlayerFlags *flags = new PlayerFlags;
    return *flags;
}

PlayerFlags *PlayerFlags::create(QQmlEngine *, QJSEngine *)
{
    PlayerFlags *flags = &instance();
    // The engine would otherwise own the singleton and delete it on shutdown, leaving instance()
    // with a dangling object.
    QQmlEngine::setObjectOwnership(flags, QQmlEngine::CppOwnership);
    return flags;
}

void PlayerFlags::setShowControls(bool on)
{
    if (on == m_showControls)
        return;
    m_showControls = on;
    emit showControlsChanged();
}

void PlayerFlags::setShowCurrentVolume(bool on)
{
    if (on == m_showCurrentVolume)
        return;
    m_showCurrentVolume = on;
    emit showCurrentVolumeChanged();
}

void PlayerFlags::setCoverFit(bool on)
{
    if (on == m_coverFit)
        return;
    m_coverFit = on;
    emit coverFitChanged();
}

} // namespace kivorel
