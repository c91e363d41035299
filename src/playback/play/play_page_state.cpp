#include "play/play_page_state.h"

#include "log/app_logger.h"
#include "play/display_keeper.h"
#include "player/cursor_hider.h"

namespace kivorel {

namespace {

std::optional<QString> textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

PlayPageState::PlayPageState(QObject *parent) : PlayPageState(Scheduler::system(), parent) {}

PlayPageState::PlayPageState(Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_cursor(new CursorHider(scheduler, this)),
      m_keeper(new DisplayKeeper(QStringLiteral("Playing a video"), this))
{
    connect(m_cursor, &CursorHider::cursorVisibleChanged, this, &PlayPageState::changed);
    connect(m_keeper, &DisplayKeeper::holdingChanged, this, &PlayPageState::changed);
}

PlayPageState::~PlayPageState()
{
    release();
}

void PlayPageState::log(const QString &text) const
{
    AppLogger::instance().log(text);
}

void PlayPageState::setPlayer(MediaPlayer *player)
{
    if (m_player == player)
        return;
    disconnectOpening();
    QObject::disconnect(m_playingConnection);
    m_player = player;
    if (m_player)
        m_playingConnection = connect(m_player, &MediaPlayer::playingChanged, this, &PlayPageState::updateDisplayKeeper);
    updateDisplayKeeper();
    emit playerChanged();
}

void PlayPageState::setData(const QVariantList &data)
{
    m_data = data;
    emit argumentsChanged();
}

void PlayPageState::setAllData(const QVariant &allData)
{
    m_allData = allData;
    emit argumentsChanged();
}

void PlayPageState::setMovieName(const QString &name)
{
    if (m_movieName == name)
        return;
    m_movieName = name;
    emit argumentsChanged();
}

void PlayPageState::setStartIndex(const QVariant &value)
{
    std::optional<int> index;
    if (value.isValid() && !value.isNull()) {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (ok)
            index = n;
        else
            log(QStringLiteral("startIndex is not a whole number: ") + value.toString());
    }
    m_startIndex = index;
    emit argumentsChanged();
    emit changed();
}

void PlayPageState::setSeasonIndex(const QVariant &value)
{
    m_seasonIndex = textOf(value);
    emit argumentsChanged();
    emit changed();
}

void PlayPageState::setStartFrom(const QVariant &value)
{
    m_startFrom = textOf(value);
    emit argumentsChanged();
}

void PlayPageState::setFromPage(const QString &value)
{
    m_fromPage = value;
    emit argumentsChanged();
}

void PlayPageState::setPostID(const QVariant &value)
{
    m_postID = value;
    emit argumentsChanged();
}

bool PlayPageState::cursorVisible() const
{
    return m_cursor->cursorVisible();
}

QQuickItem *PlayPageState::pointerArea() const
{
    return m_cursor->area();
}

void PlayPageState::setPointerArea(QQuickItem *area)
{
    if (m_released || area == m_cursor->area())
        return;
    m_cursor->setArea(area);
    emit pointerAreaChanged();
}

QString PlayPageState::qualityLabel() const
{
    return qualityLabelForCode(m_preferredCode);
}

QString PlayPageState::episodeLabel() const
{
    if (!m_isSeries || !m_startIndex)
        return QString();
    return kivorel::episodeLabel(seasonIndexFromArgument(m_seasonIndex), *m_startIndex);
}

bool PlayPageState::hasNextEpisode() const
{
    return kivorel::hasNextEpisode(m_isSeries, m_startIndex.value_or(0), int(m_episodeUrls.size()));
}

bool PlayPageState::hasPreviousEpisode() const
{
    return kivorel::hasPreviousEpisode(m_isSeries, m_startIndex.value_or(0));
}

bool PlayPageState::displayKeptAwake() const
{
    return m_keeper->active();
}

void PlayPageState::setPreferences(const std::optional<QString> &qualityCode, const std::optional<QString> &type)
{
    m_preferredCode = qualityCode;
    m_preferredType = type;
    emit changed();
}

void PlayPageState::start()
{
    if (m_started || m_released)
        return;
    m_started = true;
    m_isSeries = m_startIndex.has_value();
    m_panelSeasonIndex = seasonIndexFromArgument(m_seasonIndex);
    emit changed();
    initPlayer(true);
    m_cursor->start();
}

bool PlayPageState::initPlayer(bool firstOpening)
{
    Q_UNUSED(firstOpening) // settings and the advert check of a first opening come with their pieces
    if (m_released)
        return false;
    m_isLoading = true;
    emit captionsCleared();
    emit changed();

    const bool ok = openCurrent();
    emit changed();
    return ok;
}

bool PlayPageState::openCurrent()
{
    const QString label = qualityLabelForCode(m_preferredCode);
    const QString kind = wantedKind(m_preferredType);
    log(QStringLiteral("Initializing player with settings: Quality = %1 %2").arg(label, kind));

    const auto fail = [this](const QString &message) {
        log(QStringLiteral("Error initializing player: ") + message);
        emit openingFailed(message);
        return false;
    };

    if (!m_player || m_player->isDisposed())
        return fail(QStringLiteral("no player"));
    disconnectOpening();

    const PlayItemsResult read = playItemsFromVariant(m_data);
    if (!read.error.isEmpty())
        return fail(read.error);
    const PlayItems &items = read.items;
    if (items.size() == 0)
        return fail(QStringLiteral("no media items"));
    if (items.series != m_isSeries)
        return fail(m_isSeries ? QStringLiteral("an episode was asked for but the items are film files")
                               : QStringLiteral("a film was asked for but the items are season entries"));
    const QList<MediaVariant> variants = items.variants();

    QString address;
    std::optional<QString> captions;
    std::optional<QString> chosenType;
    if (m_isSeries) {
        const qsizetype index = findSeriesMediaItem(variants, label, kind).value_or(0);
        const title::SeriesOnlinePlay &entry = items.seasons[std::size_t(index)];
        m_preferredCode = qualityCodeForLabel(variants[index].quality);
        chosenType = variants[index].kind;
        m_availableQualities = kivorel::availableQualities(variants, true, m_startIndex.value_or(0));

        const auto episode = resolveStartIndex(m_startIndex.value_or(0), int(entry.playLink.size()));
        if (!episode) {
            m_episodeUrls.clear();
            m_isLoading = false;
            log(QStringLiteral("No play links available for this episode"));
            return true;
        }
        m_startIndex = *episode;
        m_episodeUrls = episodeUrls(entry);
        if (*episode >= m_episodeUrls.size())
            return fail(QStringLiteral("episode %1 has no address").arg(*episode));
        address = m_episodeUrls[*episode];
        captions = episodeCaptions(entry, *episode);
        log(QStringLiteral("Media List ") + m_episodeUrls.join(QStringLiteral(", ")));
    } else {
        const qsizetype index = findMediaItem(variants, label, kind).value_or(0);
        const title::MoviesOnlinePlay &film = items.films[std::size_t(index)];
        m_preferredCode = qualityCodeForLabel(variants[index].quality);
        chosenType = variants[index].kind;
        const auto file = filmAddress(film);
        log(QStringLiteral("Media List ") + file.value_or(QString()));
        m_availableQualities = kivorel::availableQualities(variants, false, 0);
        if (!file)
            return fail(QStringLiteral("the film's address is not text"));
        address = *file;
        captions = filmCaptions(film);
    }

    m_currentUrl = QUrl(address);
    if (!m_player->open(m_currentUrl))
        return fail(QStringLiteral("the player refused ") + address);
    if (captions)
        emit captionsRequested(*captions);
    if (chosenType)
        m_preferredType = chosenType;

    m_completedConnection = connect(m_player, &MediaPlayer::completed, this, &PlayPageState::mediaCompleted);
    m_errorConnection = connect(m_player, &MediaPlayer::errorOccurred, this, &PlayPageState::onPlayerError);
    m_bufferedConnection = connect(m_player, &MediaPlayer::bufferedChanged, this, &PlayPageState::onFirstBuffered);
    return true;
}

void PlayPageState::onFirstBuffered()
{
    QObject::disconnect(m_bufferedConnection);
    if (m_released || !m_player)
        return;
    bool malformed = false;
    const auto seconds = startFromSeconds(m_startFrom ? QVariant(*m_startFrom) : QVariant(), &malformed);
    if (seconds) {
        log(QStringLiteral("Start From ") + *m_startFrom);
        m_player->seek(*seconds * 1000);
    } else if (malformed) {
        // A bad start position plays from the beginning rather than leaving the page loading.
        log(QStringLiteral("Error initializing player: startFrom is not a whole number: ") + *m_startFrom);
    }
    m_isLoading = false;
    if (!m_firstSyncDone) {
        m_firstSyncDone = true;
        emit firstReportDue(m_player->position() / 1000, m_player->duration() / 1000);
    }
    emit changed();
}

void PlayPageState::updateQuality(const QString &entry)
{
    if (m_released || !m_player)
        return;
    m_startFrom = QString::number(m_player->position() / 1000);
    const QualityChoice choice = qualityChoiceFromEntry(entry);
    m_preferredType = choice.type;
    m_preferredCode = choice.code;
    emit argumentsChanged();
    initPlayer(false);
}

void PlayPageState::nextEpisode()
{
    if (m_released || !m_isSeries)
        return;
    m_startFrom = QStringLiteral("0");
    m_startIndex = m_startIndex.value_or(0) + 1;
    m_firstSyncDone = false;
    emit argumentsChanged();
    initPlayer(false);
}

void PlayPageState::previousEpisode()
{
    if (m_released || !m_isSeries)
        return;
    m_startFrom = QStringLiteral("0");
    m_startIndex = m_startIndex.value_or(0) - 1;
    m_firstSyncDone = false;
    emit argumentsChanged();
    initPlayer(false);
}

void PlayPageState::mouseMoved()
{
    if (!m_released)
        m_cursor->mouseMoved();
}

void PlayPageState::requestClose()
{
    release();
    // Once: the route stack pops whatever is on top, and a second press while
    // the page leaves would close the page below.
    if (m_closeRequested)
        return;
    m_closeRequested = true;
    emit closeRequested();
}

void PlayPageState::release()
{
    if (m_released)
        return;
    m_released = true;
    // The final report reads position and duration before the player goes.
    if (m_player && !m_player->isDisposed())
        emit finalReportDue(m_player->position() / 1000, m_player->duration() / 1000);
    if (!m_playerDisposed) {
        m_playerDisposed = true;
        if (m_player && m_player->isDisposed()) {
            log(QStringLiteral("Player already disposed: the player was released before its page closed"));
        } else if (m_player) {
            try {
                m_player->dispose();
            } catch (const std::exception &e) {
                log(QString::fromUtf8(e.what()));
            }
        }
    }
    disconnectOpening();
    QObject::disconnect(m_playingConnection);
    m_cursor->stop();
    m_cursor->setArea(nullptr);
    updateDisplayKeeper();
    emit changed();
}

void PlayPageState::disconnectOpening()
{
    QObject::disconnect(m_bufferedConnection);
    QObject::disconnect(m_completedConnection);
    QObject::disconnect(m_errorConnection);
}

void PlayPageState::onPlayerError(const QString &message)
{
    // A media that failed or was cut off: the loading layer, with its way back,
    // instead of a still picture that looks paused.
    log(QStringLiteral("Error playing media: ") + message);
    QObject::disconnect(m_bufferedConnection);
    m_isLoading = true;
    emit openingFailed(message);
    emit changed();
}

void PlayPageState::updateDisplayKeeper()
{
    const bool awake = !m_released && m_player && m_player->playing();
    if (awake != m_keeper->active()) {
        m_keeper->setActive(awake);
        emit changed();
    }
}

} // namespace kivorel
