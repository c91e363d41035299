/*
 * Runs one play page: it turns route arguments and preferences into an opened media, then follows
 * the player's signals to seek, report progress, go on to the next episode and shut down. start()
 * leads to initPlayer(), directly or through a coroutine that first loads settings and checks for
 * an advert; updateQuality() and openEpisode() reach it again later. The first buffered signal
 * ends the loading state and seeks, and progress reports are held back until that seek lands.
 * release() ends it all once, after which m_released makes callbacks and user actions return
 * early.
 */
#include "playback/play/play_page_state.h"

#include "core/json/record.h"
#include "core/log/app_logger.h"
#include "core/pages/page_registry.h"
#include "core/storage/jwt_token_helper.h"
#include "core/util/spawn.h"
#include "data/models/kivorel_detail_view.h"
#include "data/repositories/play_settings.h"
#include "data/repositories/splash/app_init_provider.h"
#include "playback/play/display_keeper.h"
#include "playback/play/play_preferences.h"
#include "playback/play/watch_report.h"
#include "playback/player/cursor_hider.h"

namespace kivorel {

namespace {

// Null and invalid values become no value, so a missing argument stays distinct from an empty
// text.
std::optional<QString> textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}

void log(const QString &text) { AppLogger::instance().log(text); }

} // namespace

PlayPageState::PlayPageState(QObject *parent) : PlayPageState(Scheduler::system(), parent) { }

PlayPageState::PlayPageState(Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_cursor(new CursorHider(scheduler, this)),
      m_keeper(new DisplayKeeper(QStringLiteral("Playing a video"), this)),
      m_reports(new WatchReporter(scheduler, this)), m_completion(scheduler), m_advert(new AdvertHandOver(this)),
      m_panels(new PlayPanels(this)), m_captions(new PlayCaptions(this))
{
    connect(m_cursor, &CursorHider::cursorVisibleChanged, this, &PlayPageState::changed);
    connect(m_keeper, &DisplayKeeper::holdingChanged, this, &PlayPageState::changed);
    connect(m_reports, &WatchReporter::due, this, &PlayPageState::syncVideoWithServer);
    // Kept as whole seconds in text, the form startFromSeconds() reads at the next opening.
    connect(m_reports, &WatchReporter::stored, this,
            [this](qint64 positionSec) { m_startFrom = QString::number(positionSec); });
    connect(m_advert, &AdvertHandOver::handedOver, this, &PlayPageState::playMainVideo);
}

// A page destroyed without requestClose() still gets its final report made and its player
// disposed; after an earlier release() this does nothing.
PlayPageState::~PlayPageState() { release(); }

void PlayPageState::setPlayer(MediaPlayer *player)
{
    if (m_player == player)
        return;
    // The old player's signals are cut before the pointer changes, or its completion or error
    // would be taken for the new player's.
    disconnectOpening();
    QObject::disconnect(m_playingConnection);
    m_player = player;
    m_captions->setPlayer(player);
    if (m_player)
        m_playingConnection = connect(m_player, &MediaPlayer::playingChanged, this,
                                      &PlayPageState::updateDisplayKeeper);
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
    // A value that does not convert is logged and leaves the index unset, which start() takes as a
    // film.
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

bool PlayPageState::cursorVisible() const { return m_cursor->cursorVisible(); }

QQuickItem *PlayPageState::pointerArea() const { return m_cursor->area(); }

void PlayPageState::setPointerArea(QQuickItem *area)
{
    if (m_released || area == m_cursor->area())
        return;
    m_cursor->setArea(area);
    emit pointerAreaChanged();
}

QString PlayPageState::qualityLabel() const { return qualityLabelForCode(m_preferredCode); }

QString PlayPageState::episodeLabel() const
{
    if (!m_isSeries || !m_startIndex)
        return QString();
    // The prefix reaches the free function; the bare name would find this member itself. The same
    // holds for the two methods below.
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

bool PlayPageState::displayKeptAwake() const { return m_keeper->active(); }

void PlayPageState::setPreferences(const std::optional<QString> &qualityCode, const std::optional<QString> &type)
{
    m_preferredCode = qualityCode;
    m_preferredType = type;
    m_settingsLoaded = true;
    emit changed();
}

void PlayPageState::setAskService(bool ask)
{
    // Fixed once started, because start() has by then chosen its path by this flag.
    if (m_askService == ask || m_started)
        return;
    m_askService = ask;
    emit changed();
}

std::optional<SettingsData> PlayPageState::settings() const
{
    // Before preferences arrive there is no record here, while panelArguments() builds one from
    // the present values regardless.
    if (!m_settingsLoaded)
        return std::nullopt;
    return preferencesRecord(m_preferredCode, m_preferredType, m_settingsFlag, m_captions->look());
}

void PlayPageState::applySettings(const SettingsData &record)
{
    // Set before setPreferences() emits changed, so a listener that reads settings() at that
    // moment finds the new flag.
    m_settingsFlag = record.flag;
    setPreferences(qText(record.quality), qText(record.type));
    m_captions->setLook(lookOf(record));
}

void PlayPageState::start()
{
    if (m_started || m_released)
        return;
    m_started = true;
    // The presence of a start index decides between series and film, so the route arguments have
    // to be set before start().
    m_isSeries = m_startIndex.has_value();
    m_panels->setSeasonIndex(seasonIndexFromArgument(m_seasonIndex));
    emit changed();
    // Signed out there is no account to read preferences of and no advert to show
    // (the route is reached signed in): the defaults hold and the media opens at once.
    if (m_askService && JwtTokenHelper().existJwtToken())
        spawn(firstOpening(), QStringLiteral("first opening"));
    else
        initPlayer(true);
    m_cursor->start();
}

// The order is needed: the opening picks its media by the loaded preferences, and openCurrent()
// asks whether an advert is showing. After each co_await the page may have been destroyed or
// released, so self is tested before the members are used again.
QCoro::Task<void> PlayPageState::firstOpening()
{
    QPointer<PlayPageState> self(this);
    m_isLoading = true;
    emit changed();
    try {
        auto load = loadPlaybackSettings();
        SettingsData record = co_await std::move(load);
        if (!self || self->m_released)
            co_return;
        self->applySettings(record);
    } catch (const std::exception &e) {
        // The HTTP core has shown its message; the loading layer with its way back stays.
        if (self)
            log(QStringLiteral("Error loading player settings: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    auto check = self->m_advert->check(self->m_postID.toString(),
                                       self->m_isSeries ? QStringLiteral("series") : QStringLiteral("movie"));
    co_await std::move(check);
    if (!self || self->m_released)
        co_return;
    self->initPlayer(true);
}

// Runs when the advert hands over, and starts the media that was paused beneath it. The player may
// be gone or disposed by then.
void PlayPageState::playMainVideo()
{
    if (m_released || !m_player || m_player->isDisposed())
        return;
    try {
        m_player->play();
    } catch (const std::exception &e) {
        log(QStringLiteral("Error playing main video: ") + QString::fromUtf8(e.what()));
    }
}

QVariantMap PlayPageState::panelArguments() const
{
    return panelValues(preferencesRecord(m_preferredCode, m_preferredType, m_settingsFlag, m_captions->look()),
                       m_availableQualities);
}

void PlayPageState::openSettingsOverlay()
{
    if (m_released || m_settingsPanelOpen)
        return;
    m_settingsPanelOpen = true;
    emit settingsPanelChanged();
}

void PlayPageState::closeSettingsOverlay(const QVariant &record)
{
    if (!m_settingsPanelOpen)
        return;
    // Cleared before the record is applied, so a second close returns early and cannot apply
    // settings twice.
    m_settingsPanelOpen = false;
    emit settingsPanelChanged();
    // Closing without a record leaves preferences and playback as they are.
    if (!record.isValid() || record.isNull())
        return;
    applyPanelSettings(settingsFromPanel(record.toMap()));
}

void PlayPageState::applyPanelSettings(const SettingsData &record)
{
    if (m_released)
        return;
    // Read before applySettings() overwrites it. Only a different kind reopens the media; a
    // changed quality or caption look is stored without interrupting playback. A position of 83500
    // ms makes the reopened media start from "83".
    const QString before = kindOf(m_preferredType);
    const QString after = kindOf(qText(record.type));
    applySettings(record);
    if (before != after && m_player) {
        m_startFrom = QString::number(m_player->position() / 1000);
        emit argumentsChanged();
        initPlayer(false);
    }
}

bool PlayPageState::initPlayer(bool firstOpening)
{
    Q_UNUSED(firstOpening) // settings and the advert check of a first opening come with their pieces
    if (m_released)
        return false;
    // A new opening: nothing of the last one may report, seek or caption from here on,
    // and no tick may read the position while the next media starts at 0.
    m_reports->newOpening();
    // This flag and the seek target also gate syncVideoWithServer(), so nothing is reported until
    // the new media has buffered and reached its start place.
    m_mediaBuffered = false;
    m_seekTarget.reset();
    QObject::disconnect(m_seekConnection);
    m_isLoading = true;
    m_captions->clear();
    emit captionsCleared();
    // Sent before the opening as well as after it, so listeners see the loading state first, then
    // the outcome.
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

    // Leaves m_isLoading true, as initPlayer() set it, so a failed opening keeps the loading
    // layer. The path without links below ends the loading state instead.
    const auto fail = [this](const QString &message) {
        log(QStringLiteral("Error initializing player: ") + message);
        emit openingFailed(message);
        return false;
    };

    if (!m_player || m_player->isDisposed())
        return fail(QStringLiteral("no player"));
    // The same player serves one opening after another; connections left from the last one would
    // run each handler twice.
    disconnectOpening();

    const MediaPick pick = pickMedia(m_data, m_isSeries, m_startIndex.value_or(0), label, kind);
    // The code of the entry found replaces the wanted one, so after a fallback qualityLabel()
    // names what was really picked. This happens before the error check, so it holds for a failed
    // opening too.
    if (pick.chosen) {
        m_preferredCode = pick.qualityCode;
        m_availableQualities = pick.qualities;
    }
    if (pick.noLinks) {
        m_episodeUrls.clear();
        m_isLoading = false;
        log(QStringLiteral("No play links available for this episode"));
        return true;
    }
    // pickMedia() may have moved the index into the entry's range; taking it back keeps the
    // episode label and the next and previous steps in line with what plays.
    if (pick.episode) {
        m_startIndex = *pick.episode;
        m_episodeUrls = pick.episodeUrls;
    }
    if (pick.mediaList)
        log(QStringLiteral("Media List ") + *pick.mediaList);
    if (!pick.error.isEmpty())
        return fail(pick.error);
    const QString &address = pick.address;
    m_currentUrl = QUrl(address);
    if (!m_player->open(m_currentUrl))
        return fail(QStringLiteral("the player refused ") + address);
    // Captions are asked for only once the player has accepted the address. load() uses the
    // opening number that initPlayer() raised through clear().
    if (pick.captions) {
        emit captionsRequested(*pick.captions);
        m_captions->load(*pick.captions);
    }
    // Unlike the quality code above, the preferred kind changes only after the player took the
    // address; a refused opening leaves it alone.
    if (pick.kind)
        m_preferredType = pick.kind;
    // The main media waits paused below an advert, so its sound never starts under it.
    if (m_advert->showing())
        m_player->pause();

    m_completedConnection = connect(m_player, &MediaPlayer::completed, this, &PlayPageState::onCompleted);
    m_errorConnection = connect(m_player, &MediaPlayer::errorOccurred, this, &PlayPageState::onPlayerError);
    m_bufferedConnection = connect(m_player, &MediaPlayer::bufferedChanged, this, &PlayPageState::onFirstBuffered);
    return true;
}

void PlayPageState::onFirstBuffered()
{
    // Makes this run once per opening. Without it, a later buffer report would seek back to the
    // start place in the middle of playback.
    QObject::disconnect(m_bufferedConnection);
    if (m_released || !m_player)
        return;
    m_mediaBuffered = true;
    bool malformed = false;
    const auto seconds = startFromSeconds(m_startFrom ? QVariant(*m_startFrom) : QVariant(), &malformed);
    if (seconds) {
        log(QStringLiteral("Start From ") + *m_startFrom);
        // A start of "0" seeks but sets no target, so the first report goes out at the end of this
        // method. A start of "90" sets a target of 90000 ms and the report waits for it.
        m_player->seek(*seconds * 1000);
        // The first report waits for the seek: until then the position is the media's start.
        if (*seconds > 0) {
            m_seekTarget = *seconds * 1000;
            m_seekConnection = connect(m_player, &MediaPlayer::positionChanged, this,
                                       &PlayPageState::onPositionForSeek);
        }
    } else if (malformed) {
        // A bad start position plays from the beginning rather than leaving the page loading.
        log(QStringLiteral("Error initializing player: startFrom is not a whole number: ") + *m_startFrom);
    }
    // Asked again, since the advert may still be up, or have handed over, by the time the media
    // has buffered.
    if (m_advert->showing())
        m_player->pause();
    m_isLoading = false;
    m_reports->schedule(globalOnlinePlayInterval);
    if (!m_seekTarget)
        seekLanded();
    emit changed();
}

void PlayPageState::onPositionForSeek(qint64 positionMs)
{
    if (!m_seekTarget || !m_player || !seekHasLanded(positionMs, *m_seekTarget, m_player->duration()))
        return;
    QObject::disconnect(m_seekConnection);
    // Cleared before seekLanded(), because syncVideoWithServer() refuses to report while a target
    // is set.
    m_seekTarget.reset();
    seekLanded();
}

void PlayPageState::seekLanded()
{
    if (m_released || !m_player || m_firstSyncDone)
        return;
    // Allows one first report per episode: openEpisode() resets the flag, whereas a change of
    // quality or kind keeps it and sends no second one.
    m_firstSyncDone = true;
    emit firstReportDue(m_player->position() / 1000, m_player->duration() / 1000);
    syncVideoWithServer();
}

// ---------------------------------------------------------------- watch reports

void PlayPageState::syncVideoWithServer()
{
    if (!m_player || m_player->isDisposed())
        return;
    const qint64 position = m_player->position();
    const qint64 duration = m_player->duration();
    // A place never played is not reported: a failed opening must not save 0.
    if (!m_mediaBuffered || m_seekTarget || duration <= 0)
        return;
    // A position of 83500 ms is kept as "83", ready for a reopening, while the report itself
    // carries milliseconds.
    m_startFrom = QString::number(position / 1000);
    log(QStringLiteral("Starting sync with server... Current position: ") + *m_startFrom);
    WatchPlace place;
    place.postID = m_postID.toString();
    place.positionMs = position;
    place.durationMs = duration;
    if (m_isSeries) {
        place.season = m_seasonIndex.value_or(QStringLiteral("0"));
        place.part = m_startIndex.value_or(0);
    }
    m_reports->report(place);
}

// ---------------------------------------------------------------- completion

void PlayPageState::onCompleted()
{
    // Goes out for every completion the player reports, repeats included; the guard below limits
    // only the step to the next episode.
    emit mediaCompleted();
    // A second report of the same end would otherwise skip an episode. m_released is tested first,
    // so take() starts no timer after release() has stopped the guard.
    if (m_released || !m_completion.take())
        return;
    handleNextEpisodeOrSeason();
}

void PlayPageState::handleNextEpisodeOrSeason()
{
    if (!m_isSeries || m_released)
        return;
    const SeriesPlace done{seasonIndexFromArgument(m_seasonIndex), m_startIndex.value_or(0)};
    const KivorelDetailRef record = titleRecord();
    // Without a title record the seasons count as 0, so the last episode of the current season
    // ends the series.
    const int seasons = record ? int(record->seriesOnlinePlay.size()) : 0;
    const auto next = placeAfter(done, int(m_episodeUrls.size()), seasons);
    if (!next) {
        log(QStringLiteral("End of the series."));
        return;
    }
    // m_data holds the entries of one season, so crossing into another has to replace it before
    // openEpisode() picks from it. Season 0 with 10 episodes, finished at episode 9, goes to
    // season 1, episode 0. placeAfter() keeps the index below the number of seasons.
    if (next->season != done.season) {
        m_seasonIndex = QString::number(next->season);
        m_data = record::toQml<QVariantList>(record->seriesOnlinePlay[std::size_t(next->season)]);
    }
    log(QStringLiteral("startIndex %1 -- seasonIndex %2").arg(next->episode).arg(m_seasonIndex.value_or(QString())));
    openEpisode(next->episode);
}

// ---------------------------------------------------------------- panels

void PlayPageState::openSeasonPanel()
{
    if (m_released)
        return;
    log(QStringLiteral("mediaList ") + m_episodeUrls.join(QStringLiteral(", ")));
    m_panels->openSeasons({titleRecord(), seasonIndexFromArgument(m_seasonIndex), m_movieName, m_postID.toString()});
}

void PlayPageState::updateQuality(const QString &entry)
{
    if (m_released || !m_player)
        return;
    // Taken while the player still holds the old media, so the new quality goes on from the same
    // place.
    m_startFrom = QString::number(m_player->position() / 1000);
    const QualityChoice choice = qualityChoiceFromEntry(entry);
    m_preferredType = choice.type;
    m_preferredCode = choice.code;
    emit argumentsChanged();
    initPlayer(false);
}

// Steps within the current season's entries; crossing into another season is left to
// handleNextEpisodeOrSeason().
void PlayPageState::nextEpisode()
{
    if (!m_released && m_isSeries)
        openEpisode(m_startIndex.value_or(0) + 1);
}

void PlayPageState::previousEpisode()
{
    if (!m_released && m_isSeries)
        openEpisode(m_startIndex.value_or(0) - 1);
}

// Another episode starts from its beginning and is owed a first report of its own, so both are
// reset before initPlayer() runs.
void PlayPageState::openEpisode(int episode)
{
    m_startFrom = QStringLiteral("0");
    m_startIndex = episode;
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
    // Comes before the close is asked for, so the final report is made and the player disposed
    // while the page is still leaving.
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
    // Set first, so a nested release() from a listener of the signals below returns at once.
    // syncVideoWithServer() does not test this flag, which lets the final report through.
    m_released = true;
    // The final report reads position and duration before the player goes; a media
    // never played (not buffered, seek not landed, no duration) reports nothing.
    if (m_player && !m_player->isDisposed() && m_mediaBuffered && !m_seekTarget && m_player->duration() > 0) {
        emit finalReportDue(m_player->position() / 1000, m_player->duration() / 1000);
        syncVideoWithServer();
    }
    // Follows the final report, which still goes through the reporter.
    m_reports->release();
    m_completion.stop();
    m_advert->release();
    m_panels->release();
    QObject::disconnect(m_seekConnection);
    m_captions->release();
    if (!m_playerDisposed) {
        m_playerDisposed = true;
        if (m_player && m_player->isDisposed()) {
            log(QStringLiteral("Player already disposed: the player was released before its page closed"));
        } else if (m_player) {
            // Caught here because release() also runs from the destructor, where an escaping
            // exception would end the program.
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
    // With m_released set this lets the display sleep again, whatever the player says.
    updateDisplayKeeper();
    emit changed();
}

// Covers the connections openCurrent() makes. The seek and playing connections live by other rules
// and are cut separately.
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
    // A buffer report arriving after the failure would otherwise end the loading state set here.
    QObject::disconnect(m_bufferedConnection);
    m_isLoading = true;
    emit openingFailed(message);
    emit changed();
}

// A paused, missing or released player lets the display sleep. Comparing with active() keeps
// changed from going out when the wish is the same as before.
void PlayPageState::updateDisplayKeeper()
{
    const bool awake = !m_released && m_player && m_player->playing();
    if (awake != m_keeper->active()) {
        m_keeper->setActive(awake);
        emit changed();
    }
}

} // namespace kivorel
