/*
 * Fills the play page's season and episode lists and turns a chosen episode into a new "/player"
 * route. openSeasons() stores the page's values, chooseSeason() takes a season from the stored
 * record, and chooseEpisode() builds the route from both, so each step needs the one before. After
 * release the opening and choosing calls do nothing, while the close calls still work.
 */
#include "playback/play/play_panels.h"

#include "core/json/record.h"
#include "core/log/app_logger.h"
#include "core/pages/page_registry.h"

namespace kivorel {

namespace {
QString textOf(const title::Text &t) { return t ? QString::fromStdString(*t) : QString(); }
} // namespace

PlayPanels::PlayPanels(QObject *parent)
    : QObject(parent), m_seasonTiles(new SeriesTilesModel(this)), m_episodeTiles(new SeriesTilesModel(this))
{
}

QString PlayPanels::episodePanelTitle() const { return QStringLiteral("فصل ") + QString::number(m_seasonIndex + 1); }

void PlayPanels::openSeasons(Page page)
{
    if (m_released)
        return;
    m_page = std::move(page);
    // Bound after the move, so it reads the stored record. A null one gives an empty list, but the
    // panel still opens.
    const KivorelDetailRef &record = m_page.record;
    showTiles(*m_seasonTiles, record
                                  ? kivorel::seasonTiles(record->seriesOnlinePlay, textOf(record->image), m_page.season)
                                  : std::vector<SeriesTile>{});
    m_seasonPanelOpen = true;
    emit changed();
}

void PlayPanels::closeSeasonPanel()
{
    if (!m_seasonPanelOpen)
        return;
    m_seasonPanelOpen = false;
    emit changed();
}

void PlayPanels::chooseSeason(int index)
{
    const KivorelDetailRef &record = m_page.record;
    // With three seasons, indexes 0 to 2 pass.
    if (m_released || !record || index < 0 || std::size_t(index) >= record->seriesOnlinePlay.size())
        return;
    m_seasonIndex = index;
    // A copy: a later openSeasons() replaces m_page but leaves the season that chooseEpisode()
    // reads.
    m_season = record->seriesOnlinePlay[std::size_t(index)];
    showTiles(*m_episodeTiles, kivorel::episodeTiles(m_season, textOf(record->cover)));
    m_episodePanelOpen = true;
    emit changed();
}

void PlayPanels::closeEpisodePanel()
{
    if (!m_episodePanelOpen)
        return;
    m_episodePanelOpen = false;
    emit changed();
}

bool PlayPanels::chooseEpisode(int index)
{
    // m_season stays empty until chooseSeason() has accepted an index.
    if (m_released || m_season.empty())
        return false;
    const auto &links = m_season.front().playLink;
    if (index < 0 || std::size_t(index) >= links.size())
        return false;
    const auto &saved = links[std::size_t(index)].currentTime;
    // Types match what PlayPageState keeps: startIndex a number, seasonIndex and startFrom text. A
    // saved time of 95 goes as "95", none as "0".
    const QVariantMap arguments{{QStringLiteral("data"), record::toQml<QVariantList>(m_season)},
                                {QStringLiteral("startIndex"), qlonglong(index)},
                                {QStringLiteral("movieName"), m_page.movieName},
                                {QStringLiteral("forceURL"), QVariant()},
                                {QStringLiteral("startFrom"), saved ? QString::number(*saved) : QStringLiteral("0")},
                                {QStringLiteral("seasonIndex"), QString::number(m_seasonIndex)},
                                {QStringLiteral("postID"), m_page.postID},
                                {QStringLiteral("allData"), QVariant::fromValue(m_page.record)}};
    const auto &navigation = pages::Navigation::instance();
    if (!navigation.replace) {
        AppLogger::instance().log(QStringLiteral("No route stack to open the episode"));
        return false;
    }
    return navigation.replace(QStringLiteral("/player"), arguments);
}

} // namespace kivorel
