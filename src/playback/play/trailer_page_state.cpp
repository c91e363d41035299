/*
 * Runs one trailer from opening to disposal and keeps the display awake while it plays. The
 * address and player are set first, start() then opens the media once, position reports lift the
 * loading layer, and playing changes drive the display keeper. m_released ends all of it:
 * release() sets it, and setPlayer(), start() and onPosition() return early afterwards.
 */
#include "playback/play/trailer_page_state.h"

#include "core/log/app_logger.h"
#include "playback/play/display_keeper.h"

#include <QUrl>

namespace kivorel {

TrailerPageState::TrailerPageState(QObject *parent)
    : QObject(parent), m_keeper(new DisplayKeeper(QStringLiteral("Playing a video"), this))
{
    connect(m_keeper, &DisplayKeeper::holdingChanged, this, &TrailerPageState::changed);
}

// The keeper is a child object and still exists here, since QObject deletes children after this
// body.
TrailerPageState::~TrailerPageState() { release(); }

void TrailerPageState::setPlayer(MediaPlayer *player)
{
    if (m_player == player || m_released)
        return;
    // The old player's signals must not reach the page once another is set.
    QObject::disconnect(m_positionConnection);
    QObject::disconnect(m_playingConnection);
    m_player = player;
    if (m_player) {
        m_positionConnection = connect(m_player, &MediaPlayer::positionChanged, this, &TrailerPageState::onPosition);
        m_playingConnection = connect(m_player, &MediaPlayer::playingChanged, this,
                                      &TrailerPageState::updateDisplayKeeper);
    }
    updateDisplayKeeper();
    emit playerChanged();
}

void TrailerPageState::setAddress(const QString &address)
{
    if (m_address == address)
        return;
    m_address = address;
    emit addressChanged();
}

bool TrailerPageState::displayKeptAwake() const { return m_keeper->active(); }

bool TrailerPageState::start()
{
    if (m_started || m_released || !m_player)
        return false;
    // Set before opening, so a failed open also uses up the one attempt.
    m_started = true;
    if (!m_player->open(QUrl(m_address))) {
        AppLogger::instance().log(QStringLiteral("The trailer could not be opened: ") + m_address);
        return false;
    }
    return true;
}

void TrailerPageState::onPosition(qint64 ms)
{
    // Playback has moved: the loading layer goes, at the first position other than zero.
    if (!m_isLoading || m_released || ms == 0)
        return;
    m_isLoading = false;
    emit changed();
}

void TrailerPageState::requestClose()
{
    release();
    // Once: the route stack pops whatever is on top, and a second press while
    // the page leaves would close the page below.
    if (m_closeRequested)
        return;
    m_closeRequested = true;
    emit closeRequested();
}

void TrailerPageState::release()
{
    if (m_released)
        return;
    // Set first: updateDisplayKeeper() below then works out false even if the player still reports
    // playing.
    m_released = true;
    QObject::disconnect(m_positionConnection);
    QObject::disconnect(m_playingConnection);
    if (m_player) {
        // The destructor runs this too, where an escaping exception would end the program.
        try {
            m_player->dispose();
        } catch (const std::exception &e) {
            AppLogger::instance().log(QString::fromUtf8(e.what()));
        }
    }
    updateDisplayKeeper();
    emit changed();
}

void TrailerPageState::updateDisplayKeeper()
{
    const bool awake = !m_released && m_player && m_player->playing();
    // Repeated playing reports with the same result change nothing and emit nothing.
    if (awake != m_keeper->active()) {
        m_keeper->setActive(awake);
        emit changed();
    }
}

} // namespace kivorel
