#include "play/play_page_state.h"

#include "json/record.h"
#include "log/app_logger.h"
#include "models/kivorel_detail_view.h"
#include "pages/page_registry.h"
#include "play/caption_loader.h"
#include "play/display_keeper.h"
#include "play/watch_report.h"
#include "player/cursor_hider.h"
#include "repositories/ads_service.h"
#include "repositories/api_call.h"
#include "repositories/play_settings.h"
#include "repositories/splash/app_init_provider.h"
#include "repositories/watchlist/seen_notifier.h"
#include "state/provider_container.h"
#include "storage/jwt_token_helper.h"
#include "util/spawn.h"

#include <stdexcept>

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
    m_settingsLoaded = true;
    emit changed();
}

void PlayPageState::setAskService(bool ask)
{
    if (m_askService == ask || m_started)
        return;
    m_askService = ask;
    emit changed();
}

namespace {
std::optional<std::string> stdText(const std::optional<QString> &text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}
std::optional<QString> qText(const std::optional<std::string> &text)
{
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}
} // namespace

std::optional<SettingsData> PlayPageState::settings() const
{
    if (!m_settingsLoaded)
        return std::nullopt;
    SettingsData r;
    r.sizeSubtitle = stdText(m_captionSize);
    r.colorSubtitle = stdText(m_captionColor);
    r.bgSubtitle = stdText(m_captionBackground);
    r.subtitle = stdText(m_subtitle);
    r.flag = m_settingsFlag;
    r.type = stdText(m_preferredType);
    r.quality = stdText(m_preferredCode);
    return r;
}

void PlayPageState::applySettings(const SettingsData &record)
{
    m_settingsFlag = record.flag;
    setPreferences(qText(record.quality), qText(record.type));
    setCaptionPreferences(qText(record.sizeSubtitle), qText(record.colorSubtitle), qText(record.bgSubtitle),
                          qText(record.subtitle));
}

void PlayPageState::start()
{
    if (m_started || m_released)
        return;
    m_started = true;
    m_isSeries = m_startIndex.has_value();
    m_panelSeasonIndex = seasonIndexFromArgument(m_seasonIndex);
    emit changed();
    // Signed out there is no account to read preferences of and no advert to show
    // (the route is reached signed in): the defaults hold and the media opens at once.
    if (m_askService && JwtTokenHelper().existJwtToken())
        spawn(firstOpening(), QStringLiteral("first opening"));
    else
        initPlayer(true);
    m_cursor->start();
}

QCoro::Task<void> PlayPageState::firstOpening()
{
    QPointer<PlayPageState> self(this);
    ++m_opening;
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
            self->log(QStringLiteral("Error loading player settings: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!self->m_adChecked) {
        self->m_adChecked = true;
        auto fetch = AdsService::fetchAds(self->m_postID.toString(),
                                          self->m_isSeries ? QStringLiteral("series") : QStringLiteral("movie"));
        std::optional<AdModel> ad = co_await std::move(fetch);
        if (!self || self->m_released)
            co_return;
        if (ad && ad->isActive()) {
            self->log(QStringLiteral("Ad found: ") + QString::fromStdString(ad->name)
                      + QStringLiteral(" - showing ad while video loads in background"));
            self->m_currentAd = std::move(ad);
            emit self->adChanged();
        }
    }
    self->initPlayer(true);
}

void PlayPageState::onAdComplete()
{
    if (!m_currentAd)
        return;
    m_currentAd.reset();
    emit adChanged();
    log(QStringLiteral("Ad completed, resuming main video"));
    playMainVideo();
}

void PlayPageState::onAdSkip()
{
    if (!m_currentAd)
        return;
    m_currentAd.reset();
    emit adChanged();
    log(QStringLiteral("Ad skipped, resuming main video"));
    playMainVideo();
}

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
    const auto text = [](const std::optional<QString> &value, const char *fallback) {
        return value ? *value : QString::fromLatin1(fallback);
    };
    return {{QStringLiteral("sizeSubtitle"), text(m_captionSize, "28.96")},
            {QStringLiteral("qualities"), m_availableQualities},
            {QStringLiteral("subtitle"), text(m_subtitle, "persian")},
            {QStringLiteral("colorSubtitle"), text(m_captionColor, "#fff")},
            {QStringLiteral("bgSubtitle"), text(m_captionBackground, "none")},
            {QStringLiteral("type"), text(m_preferredType, "subtitle")},
            {QStringLiteral("quality"), text(m_preferredCode, "2")}};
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
    m_settingsPanelOpen = false;
    emit settingsPanelChanged();
    if (!record.isValid() || record.isNull())
        return;
    const QVariantMap map = record.toMap();
    const auto field = [&map](const char *key) -> std::optional<std::string> {
        const QVariant v = map.value(QLatin1String(key));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toString().toStdString();
    };
    SettingsData r;
    r.sizeSubtitle = field("sizeSubtitle");
    r.colorSubtitle = field("colorSubtitle");
    r.bgSubtitle = field("bgSubtitle");
    r.subtitle = field("subtitle");
    r.type = field("type");
    r.quality = field("quality");
    if (const QVariant f = map.value(QStringLiteral("flag")); f.isValid() && !f.isNull())
        r.flag = f.toBool();
    applyPanelSettings(r);
}

void PlayPageState::applyPanelSettings(const SettingsData &record)
{
    if (m_released)
        return;
    const auto kindOf = [](const std::optional<QString> &kind) {
        return kind ? kind->trimmed().toLower() : QStringLiteral("persian");
    };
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
    ++m_opening;
    stopSyncTimer();
    m_mediaBuffered = false;
    m_seekTarget.reset();
    QObject::disconnect(m_seekConnection);
    m_isLoading = true;
    clearCaptions();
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
    if (captions) {
        emit captionsRequested(*captions);
        loadCaptions(*captions);
    }
    if (chosenType)
        m_preferredType = chosenType;
    // The main media waits paused below an advert, so its sound never starts under it.
    if (m_currentAd)
        m_player->pause();

    m_completedConnection = connect(m_player, &MediaPlayer::completed, this, &PlayPageState::onCompleted);
    m_errorConnection = connect(m_player, &MediaPlayer::errorOccurred, this, &PlayPageState::onPlayerError);
    m_bufferedConnection = connect(m_player, &MediaPlayer::bufferedChanged, this, &PlayPageState::onFirstBuffered);
    return true;
}

void PlayPageState::onFirstBuffered()
{
    QObject::disconnect(m_bufferedConnection);
    if (m_released || !m_player)
        return;
    m_mediaBuffered = true;
    bool malformed = false;
    const auto seconds = startFromSeconds(m_startFrom ? QVariant(*m_startFrom) : QVariant(), &malformed);
    if (seconds) {
        log(QStringLiteral("Start From ") + *m_startFrom);
        m_player->seek(*seconds * 1000);
        // The first report waits for the seek: until then the position is the media's start.
        if (*seconds > 0) {
            m_seekTarget = *seconds * 1000;
            m_seekConnection = connect(m_player, &MediaPlayer::positionChanged, this, &PlayPageState::onPositionForSeek);
        }
    } else if (malformed) {
        // A bad start position plays from the beginning rather than leaving the page loading.
        log(QStringLiteral("Error initializing player: startFrom is not a whole number: ") + *m_startFrom);
    }
    if (m_currentAd)
        m_player->pause();
    m_isLoading = false;
    schedulePeriodicTask(globalOnlinePlayInterval);
    if (!m_seekTarget)
        seekLanded();
    emit changed();
}

void PlayPageState::onPositionForSeek(qint64 positionMs)
{
    if (!m_seekTarget || !m_player)
        return;
    // A seek past the end lands near the end; a slack of a report or two either way.
    qint64 target = *m_seekTarget;
    if (const qint64 duration = m_player->duration(); duration > 0)
        target = std::min(target, duration - 2000);
    if (positionMs < target - 1500)
        return;
    QObject::disconnect(m_seekConnection);
    m_seekTarget.reset();
    seekLanded();
}

void PlayPageState::seekLanded()
{
    if (m_released || !m_player || m_firstSyncDone)
        return;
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
    nlohmann::ordered_json body = watchReportBody(place);
    log(QStringLiteral("Sync values: ") + QString::fromStdString(body.dump()));
    if (!JwtTokenHelper().existJwtToken())
        return;
    spawn(sendReport(QPointer<PlayPageState>(this), m_opening, std::move(body), position / 1000),
          QStringLiteral("watch report"));
}

QCoro::Task<void> PlayPageState::sendReport(QPointer<PlayPageState> self, quint64 opening, nlohmann::ordered_json body,
                                            qint64 positionSec)
{
    auto &logger = AppLogger::instance();
    try {
        auto request = apiPostOrdered("firstsaveplay", std::move(body));
        const json::MaybeAnswer answer = co_await std::move(request);
        if (!answer)
            co_return;
        if (!answer->body.is_object())
            throw std::runtime_error("the reply is not a JSON object");
        const auto success = answer->body.find("success");
        logger.log(QStringLiteral("Sync response: ")
                   + QString::fromStdString(success == answer->body.end() ? std::string("null") : success->dump()));
        const WatchReply reply = readWatchReply(answer->body);
        // A closed page (the closing report) refreshes nothing; a later opening keeps its own values.
        if (!self || self->m_released)
            co_return;
        const bool current = self->m_opening == opening;
        if (reply.stored) {
            if (current)
                self->m_startFrom = QString::number(positionSec);
            auto &c = state::ProviderContainer::instance();
            c.invalidate(seenProvider);
            spawn(c.read(seenProvider)->fetchData(1), QStringLiteral("seen list refresh"));
        }
        if (!reply.keepAlive && current && self->m_syncTimer) {
            self->stopSyncTimer();
            logger.log(QStringLiteral("firstsaveplay keep_alive=false, schedulePeriodicTask cancelled"));
        }
    } catch (const std::exception &e) {
        logger.log(QStringLiteral("Error syncing video with server: ") + QString::fromUtf8(e.what()));
    }
}

void PlayPageState::schedulePeriodicTask(int seconds)
{
    stopSyncTimer();
    if (m_released)
        return;
    m_syncPeriod = reportInterval(seconds);
    scheduleTick();
}

void PlayPageState::scheduleTick()
{
    m_syncTimer = m_scheduler.schedule(m_syncPeriod, [this] {
        m_syncTimer = 0;
        if (m_released)
            return;
        scheduleTick();
        syncVideoWithServer();
    });
}

void PlayPageState::stopSyncTimer()
{
    if (m_syncTimer) {
        m_scheduler.cancel(m_syncTimer);
        m_syncTimer = 0;
    }
}

// ---------------------------------------------------------------- completion

void PlayPageState::onCompleted()
{
    emit mediaCompleted();
    if (m_released || !m_canHandleCompletion)
        return;
    m_canHandleCompletion = false;
    m_completionGuard = m_scheduler.schedule(std::chrono::seconds(5), [this] {
        m_completionGuard = 0;
        m_canHandleCompletion = true;
    });
    handleNextEpisodeOrSeason();
}

void PlayPageState::handleNextEpisodeOrSeason()
{
    if (!m_isSeries || m_released)
        return;
    const int index = m_startIndex.value_or(0);
    const auto moved = [this] {
        log(QStringLiteral("startIndex %1 -- seasonIndex %2")
                .arg(m_startIndex.value_or(0))
                .arg(m_seasonIndex.value_or(QString())));
    };
    if (index < m_episodeUrls.size() - 1) {
        m_startFrom = QStringLiteral("0");
        m_startIndex = index + 1;
        m_firstSyncDone = false;
        moved();
    } else {
        const int season = seasonIndexFromArgument(m_seasonIndex);
        const KivorelDetailRef record = titleRecord();
        const long long seasons = record ? static_cast<long long>(record->seriesOnlinePlay.size()) : 0;
        if (season + 1 < 0 || season + 1 >= seasons) {
            log(QStringLiteral("End of the series."));
            return;
        }
        m_seasonIndex = QString::number(season + 1);
        m_startIndex = 0;
        m_startFrom = QStringLiteral("0");
        m_firstSyncDone = false;
        moved();
        m_data = record::toQml<QVariantList>(record->seriesOnlinePlay[std::size_t(season + 1)]);
    }
    emit argumentsChanged();
    initPlayer(false);
}

// ---------------------------------------------------------------- captions

void PlayPageState::setCaptionPreferences(const std::optional<QString> &size, const std::optional<QString> &color,
                                          const std::optional<QString> &background,
                                          const std::optional<QString> &subtitle)
{
    m_captionSize = size;
    m_captionColor = color;
    m_captionBackground = background;
    m_subtitle = subtitle;
    m_settingsLoaded = true;
    emit captionStyleChanged();
}

double PlayPageState::captionFontSize() const
{
    return captionStyleOf(m_captionSize, m_captionColor, m_captionBackground).fontSize;
}

QColor PlayPageState::captionColor() const
{
    return captionStyleOf(m_captionSize, m_captionColor, m_captionBackground).color;
}

QColor PlayPageState::captionBackground() const
{
    return captionStyleOf(m_captionSize, m_captionColor, m_captionBackground).background;
}

void PlayPageState::clearCaptions()
{
    QObject::disconnect(m_captionConnection);
    const bool shown = !m_captions.text().isEmpty();
    m_captions.clear();
    if (shown)
        emit captionChanged();
}

void PlayPageState::loadCaptions(const QString &address)
{
    spawn(loadCaptionsTask(address, m_opening), QStringLiteral("captions"));
}

QCoro::Task<void> PlayPageState::loadCaptionsTask(QString address, quint64 opening)
{
    QPointer<PlayPageState> self(this);
    auto load = loadCaptionFile(QUrl(address), m_captionNetwork);
    std::vector<CaptionList> cues = co_await std::move(load);
    // The page may have closed or opened another media meanwhile.
    if (!self || self->m_released || self->m_opening != opening || !self->m_player)
        co_return;
    self->m_captions.setCues(std::move(cues));
    if (self->m_captions.updateCaptionForPosition(self->m_player->position()))
        emit self->captionChanged();
    self->startCaptionSync();
}

void PlayPageState::startCaptionSync()
{
    QObject::disconnect(m_captionConnection);
    m_captions.restart();
    if (m_player)
        m_captionConnection = connect(m_player, &MediaPlayer::positionChanged, this, &PlayPageState::onCaptionPosition);
}

void PlayPageState::onCaptionPosition(qint64 positionMs)
{
    if (!m_released && m_captions.onPosition(positionMs))
        emit captionChanged();
}

// ---------------------------------------------------------------- panels

KivorelDetailRef PlayPageState::titleRecord() const
{
    if (m_allData.metaType() == QMetaType::fromType<KivorelDetailRef>())
        return m_allData.value<KivorelDetailRef>();
    if (m_allData.canConvert<QObject *>())
        if (auto *view = qobject_cast<KivorelDetailView *>(m_allData.value<QObject *>()))
            return view->shared();
    return nullptr;
}

void PlayPageState::openSeasonPanel()
{
    if (m_released)
        return;
    log(QStringLiteral("mediaList ") + m_episodeUrls.join(QStringLiteral(", ")));
    m_seasonPanelOpen = true;
    emit panelsChanged();
}

void PlayPageState::closeSeasonPanel()
{
    if (!m_seasonPanelOpen)
        return;
    m_seasonPanelOpen = false;
    emit panelsChanged();
}

void PlayPageState::chooseSeason(int index)
{
    const KivorelDetailRef record = titleRecord();
    if (m_released || !record || index < 0 || std::size_t(index) >= record->seriesOnlinePlay.size())
        return;
    m_panelSeasonIndex = index;
    m_panelSeason = record->seriesOnlinePlay[std::size_t(index)];
    m_episodePanelOpen = true;
    emit panelsChanged();
    emit changed();
}

void PlayPageState::closeEpisodePanel()
{
    if (!m_episodePanelOpen)
        return;
    m_episodePanelOpen = false;
    emit panelsChanged();
}

QVariantList PlayPageState::seasonTiles() const
{
    QVariantList out;
    const KivorelDetailRef record = titleRecord();
    if (!record)
        return out;
    const int current = seasonIndexFromArgument(m_seasonIndex);
    const QString cover = QString::fromStdString(record->image.value_or(std::string()));
    for (std::size_t i = 0; i < record->seriesOnlinePlay.size(); ++i) {
        const auto &versions = record->seriesOnlinePlay[i];
        const title::SeriesOnlinePlay *first = versions.empty() ? nullptr : &versions.front();
        out.push_back(QVariantMap{
            {QStringLiteral("name"), first ? QString::fromStdString(first->seasonName.value_or(std::string())) : QString()},
            {QStringLiteral("seen"), first && first->seen.value_or(false)},
            {QStringLiteral("cover"), cover},
            {QStringLiteral("current"), int(i) == current}});
    }
    return out;
}

QVariantList PlayPageState::episodeTiles() const
{
    QVariantList out;
    const KivorelDetailRef record = titleRecord();
    if (m_panelSeason.empty())
        return out;
    const QString cover = record ? QString::fromStdString(record->cover.value_or(std::string())) : QString();
    const auto &links = m_panelSeason.front().playLink;
    for (std::size_t e = 0; e < links.size(); ++e)
        out.push_back(QVariantMap{{QStringLiteral("index"), int(e)},
                                  {QStringLiteral("seen"), links[e].seen.value_or(false)},
                                  {QStringLiteral("cover"), cover}});
    return out;
}

QString PlayPageState::episodePanelTitle() const
{
    return QStringLiteral("فصل ") + QString::number(m_panelSeasonIndex + 1);
}

bool PlayPageState::chooseEpisode(int index)
{
    if (m_released || m_panelSeason.empty())
        return false;
    const auto &links = m_panelSeason.front().playLink;
    if (index < 0 || std::size_t(index) >= links.size())
        return false;
    const auto &saved = links[std::size_t(index)].currentTime;
    const QVariantMap arguments{{QStringLiteral("data"), record::toQml<QVariantList>(m_panelSeason)},
                                {QStringLiteral("startIndex"), qlonglong(index)},
                                {QStringLiteral("movieName"), m_movieName},
                                {QStringLiteral("forceURL"), QVariant()},
                                {QStringLiteral("startFrom"), saved ? QString::number(*saved) : QStringLiteral("0")},
                                {QStringLiteral("seasonIndex"), QString::number(m_panelSeasonIndex)},
                                {QStringLiteral("postID"), m_postID.toString()},
                                {QStringLiteral("allData"), QVariant::fromValue(titleRecord())}};
    const auto &navigation = pages::Navigation::instance();
    if (!navigation.replace) {
        log(QStringLiteral("No route stack to open the episode"));
        return false;
    }
    return navigation.replace(QStringLiteral("/player"), arguments);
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
    // The final report reads position and duration before the player goes; a media
    // never played (not buffered, seek not landed, no duration) reports nothing.
    if (m_player && !m_player->isDisposed() && m_mediaBuffered && !m_seekTarget && m_player->duration() > 0) {
        emit finalReportDue(m_player->position() / 1000, m_player->duration() / 1000);
        syncVideoWithServer();
    }
    stopSyncTimer();
    if (m_completionGuard) {
        m_scheduler.cancel(m_completionGuard);
        m_completionGuard = 0;
    }
    QObject::disconnect(m_seekConnection);
    QObject::disconnect(m_captionConnection);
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
