#pragma once

#include "core/util/scheduler.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_detail_view.h"
#include "data/models/settings_data.h"
#include "playback/engine/live_count.h"
#include "playback/engine/media_player.h"
#include "playback/play/advert_hand_over.h"
#include "playback/play/next_episode.h"
#include "playback/play/play_captions.h"
#include "playback/play/play_items.h"
#include "playback/play/play_panels.h"
#include "playback/play/watch_reporter.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kivorel {

class CursorHider;
class DisplayKeeper;

// The play page's state: the route's arguments, the media choice, the loading
// layer, the cursor, the display kept awake, the move to another episode and the one
// release at closing. The captions, the watch reports, the advert and the season and
// episode panels are parts of their own. Set the arguments and the player, then call
// start(); close with release().
//
// A page whose `askService` is set (the route's page) reads the player preferences
// and asks for a pre-roll advert at its first opening; the tests of the media choice
// give their preferences instead.
class PlayPageState : public QObject, public LiveCount<PlayPageState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    // Route arguments; "startIndex", "seasonIndex" and "startFrom" may be absent (undefined).
    Q_PROPERTY(QVariantList data READ data WRITE setData NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant allData READ allData WRITE setAllData NOTIFY argumentsChanged)
    Q_PROPERTY(QString movieName READ movieName WRITE setMovieName NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant startIndex READ startIndex WRITE setStartIndex NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant seasonIndex READ seasonIndex WRITE setSeasonIndex NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant startFrom READ startFrom WRITE setStartFrom NOTIFY argumentsChanged)
    Q_PROPERTY(QString fromPage READ fromPage WRITE setFromPage NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant postID READ postID WRITE setPostID NOTIFY argumentsChanged)

    Q_PROPERTY(bool isSeries READ isSeries NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool cursorVisible READ cursorVisible NOTIFY changed)
    Q_PROPERTY(bool released READ released NOTIFY changed)
    Q_PROPERTY(QStringList availableQualities READ availableQualities NOTIFY changed)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY changed)
    Q_PROPERTY(QString playType READ playType NOTIFY changed)
    Q_PROPERTY(QString episodeLabel READ episodeLabel NOTIFY changed)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY changed)
    Q_PROPERTY(bool hasPreviousEpisode READ hasPreviousEpisode NOTIFY changed)
    Q_PROPERTY(QUrl currentUrl READ currentUrl NOTIFY changed)
    Q_PROPERTY(bool displayKeptAwake READ displayKeptAwake NOTIFY changed)
    // Captions: the text shown now and its look from the preferences.
    Q_PROPERTY(kivorel::PlayCaptions *captions READ captions CONSTANT)
    // Side panels: seasons of the title record, episodes of the season chosen there.
    Q_PROPERTY(kivorel::PlayPanels *panels READ panels CONSTANT)
    // First opening: read the preferences and check for an advert with the service.
    Q_PROPERTY(bool askService READ askService WRITE setAskService NOTIFY changed)
    // The advert laid over the page while it shows.
    Q_PROPERTY(kivorel::AdvertHandOver *advert READ advert CONSTANT)
    // The in-player settings panel and the values it opens with.
    Q_PROPERTY(bool settingsPanelOpen READ settingsPanelOpen NOTIFY settingsPanelChanged)
    Q_PROPERTY(QVariantMap panelArguments READ panelArguments NOTIFY settingsPanelChanged)
    // The item whose cursor hides after a second without pointer movement over it.
    Q_PROPERTY(QQuickItem *pointerArea READ pointerArea WRITE setPointerArea NOTIFY pointerAreaChanged)

public:
    explicit PlayPageState(QObject *parent = nullptr);
    explicit PlayPageState(Scheduler &scheduler, QObject *parent = nullptr);
    ~PlayPageState() override;

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);

    QVariantList data() const { return m_data; }
    void setData(const QVariantList &data);
    QVariant allData() const { return m_allData; }
    void setAllData(const QVariant &allData);
    QString movieName() const { return m_movieName; }
    void setMovieName(const QString &name);
    QVariant startIndex() const { return m_startIndex ? QVariant(*m_startIndex) : QVariant(); }
    void setStartIndex(const QVariant &value);
    QVariant seasonIndex() const { return m_seasonIndex ? QVariant(*m_seasonIndex) : QVariant(); }
    void setSeasonIndex(const QVariant &value);
    QVariant startFrom() const { return m_startFrom ? QVariant(*m_startFrom) : QVariant(); }
    void setStartFrom(const QVariant &value);
    QString fromPage() const { return m_fromPage; }
    void setFromPage(const QString &value);
    QVariant postID() const { return m_postID; }
    void setPostID(const QVariant &value);

    bool isSeries() const { return m_isSeries; }
    bool isLoading() const { return m_isLoading; }
    bool cursorVisible() const;
    bool released() const { return m_released; }
    QStringList availableQualities() const { return m_availableQualities; }
    QString qualityLabel() const;
    QString playType() const { return m_preferredType.value_or(QString()); }
    QString episodeLabel() const;
    bool hasNextEpisode() const;
    bool hasPreviousEpisode() const;
    QUrl currentUrl() const { return m_currentUrl; }
    bool displayKeptAwake() const;
    QStringList episodeUrlList() const { return m_episodeUrls; }
    QQuickItem *pointerArea() const;
    void setPointerArea(QQuickItem *area);

    // The player preferences the choice follows: quality code "0" 1080, "1" 720,
    // else 480, and the kind ("subtitle" or "dubbed"). Until the settings piece
    // loads them, the service's defaults "2" and "subtitle" hold.
    void setPreferences(const std::optional<QString> &qualityCode, const std::optional<QString> &type);
    std::optional<QString> preferredQualityCode() const { return m_preferredCode; }
    std::optional<QString> preferredType() const { return m_preferredType; }
    bool askService() const { return m_askService; }
    void setAskService(bool ask);
    // The preferences as the page holds them; none before they are loaded or given.
    std::optional<SettingsData> settings() const;
    // Applies a whole record: the media choice and the caption look.
    void applySettings(const SettingsData &record);

    AdvertHandOver *advert() const { return m_advert; }
    PlayPanels *panels() const { return m_panels; }
    WatchReporter *reports() const { return m_reports; }

    bool settingsPanelOpen() const { return m_settingsPanelOpen; }
    QVariantMap panelArguments() const;
    // The overlay's settings action.
    Q_INVOKABLE void openSettingsOverlay();
    // The panel's close: its record ({sizeSubtitle, colorSubtitle, ...}) or nothing.
    Q_INVOKABLE void closeSettingsOverlay(const QVariant &record);
    // Applies the panel's record: caption look and switch at once, another kind reopens
    // the media at the current second.
    void applyPanelSettings(const SettingsData &record);

    PlayCaptions *captions() const { return m_captions; }

    // The whole title record of "allData"; null when it is missing.
    KivorelDetailRef titleRecord() const { return recordOfVariant(m_allData); }
    bool firstSyncDone() const { return m_firstSyncDone; }

    // Opening step: series or film, the season of the panels, the first opening
    // of the media and the cursor timer.
    Q_INVOKABLE void start();
    // (Re)opens the media for the current arguments; false when it failed (the
    // loading layer then stays, with its way back).
    Q_INVOKABLE bool initPlayer(bool firstOpening);
    // The overlay's quality action: reopens at the current position.
    Q_INVOKABLE void updateQuality(const QString &entry);
    Q_INVOKABLE void nextEpisode();
    Q_INVOKABLE void previousEpisode();
    Q_INVOKABLE void mouseMoved();
    // The "بازگشت" button and the overlay's back action: releases and asks the host,
    // once, to close.
    Q_INVOKABLE void requestClose();
    // Closing step; runs once however often it is called (page destruction calls it too).
    Q_INVOKABLE void release();

    // One watch report of the current media, not waited for. Nothing before the
    // media's first buffered report, before its seek to "startFrom" has landed, with a
    // duration of 0 or without a session.
    void syncVideoWithServer();
    // The move after a completed episode: the next one, or the first of the next season.
    void handleNextEpisodeOrSeason();

    // The overlay's seasons button: the panels open on the title record's seasons.
    Q_INVOKABLE void openSeasonPanel();

signals:
    void playerChanged();
    void pointerAreaChanged();
    void argumentsChanged();
    void changed();
    // The host pops the page.
    void closeRequested();
    // Hooks for later pieces.
    void captionsRequested(const QString &address); // load and follow these captions
    void captionsCleared();
    void firstReportDue(qint64 positionSec, qint64 durationSec); // first watch report of an opening
    void finalReportDue(qint64 positionSec, qint64 durationSec); // closing, before the release
    void mediaCompleted(); // completion (next episode / season)
    void openingFailed(const QString &message);
    void settingsPanelChanged();

private:
    QCoro::Task<void> firstOpening();
    void playMainVideo();
    bool openCurrent();
    void onFirstBuffered();
    void onPositionForSeek(qint64 positionMs);
    void seekLanded();
    void onCompleted();
    // Opens an episode of the season from its start, with a first report of its own.
    void openEpisode(int episode);
    void disconnectOpening();
    void onPlayerError(const QString &message);
    void updateDisplayKeeper();

    QPointer<MediaPlayer> m_player;
    CursorHider *m_cursor;
    DisplayKeeper *m_keeper;

    QVariantList m_data;
    QVariant m_allData;
    QString m_movieName;
    std::optional<int> m_startIndex;
    std::optional<QString> m_seasonIndex;
    std::optional<QString> m_startFrom;
    QString m_fromPage;
    QVariant m_postID;

    std::optional<QString> m_preferredCode = QStringLiteral("2");
    std::optional<QString> m_preferredType = QStringLiteral("subtitle");

    bool m_isSeries = false;
    bool m_isLoading = true;
    bool m_started = false;
    bool m_released = false;
    bool m_closeRequested = false;
    bool m_playerDisposed = false;
    bool m_firstSyncDone = false;
    bool m_mediaBuffered = false; // the current media's first buffered report came
    std::optional<qint64> m_seekTarget; // a seek to "startFrom" not landed yet
    WatchReporter *m_reports;
    CompletionGuard m_completion;
    AdvertHandOver *m_advert;
    PlayPanels *m_panels;
    PlayCaptions *m_captions;
    bool m_askService = false;
    bool m_settingsLoaded = false; // the preferences exist (loaded or given)
    std::optional<bool> m_settingsFlag;
    bool m_settingsPanelOpen = false;
    QStringList m_availableQualities;
    QStringList m_episodeUrls;
    QUrl m_currentUrl;
    QMetaObject::Connection m_bufferedConnection;
    QMetaObject::Connection m_completedConnection;
    QMetaObject::Connection m_errorConnection;
    QMetaObject::Connection m_playingConnection;
    QMetaObject::Connection m_seekConnection;
};

} // namespace kivorel
