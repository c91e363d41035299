/*
 * Drives the step from a title's seasons to one season's episodes and on to the player. Each
 * controller keeps the series as the variants it was given, for handing on to the next page, and
 * parses them into typed entries for its own tiles. start() can skip a step by opening the last
 * season or playing the last episode, so the series must be set before it runs.
 */
#include "details/seasons/seasons_controller.h"

#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "data/models/kivorel_detail_view.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace kivorel::details {

namespace {

QString qs(const title::Text &t) { return t ? QString::fromStdString(*t) : QString(); }

// Goes through compact JSON text, so that entries arriving as variant maps are read by the same
// fromJson() as any other JSON.
json::Json jsonOfMap(const QVariantMap &map)
{
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    return json::Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

} // namespace

// Accepts entries that are already typed as well as variant maps; other types are passed over. A
// map that fromJson() refuses is logged and dropped without losing the rest, so the result can be
// shorter than the input.
std::vector<title::SeriesOnlinePlay> seasonFromVariant(const QVariantList &entries)
{
    std::vector<title::SeriesOnlinePlay> out;
    for (const QVariant &v : entries) {
        if (v.metaType() == QMetaType::fromType<title::SeriesOnlinePlay>()) {
            out.push_back(v.value<title::SeriesOnlinePlay>());
        } else if (v.metaType() == QMetaType::fromType<QVariantMap>()) {
            try {
                out.push_back(title::SeriesOnlinePlay::fromJson(jsonOfMap(v.toMap())));
            } catch (const std::exception &e) {
                qDebug().noquote() << "Season entry refused: " + QString::fromUtf8(e.what());
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- seasons

void SeasonsPageController::setSeries(const QVariantList &series)
{
    m_series = series;
    SeasonList seasons;
    seasons.reserve(std::size_t(series.size()));
    for (const QVariant &s : series)
        seasons.push_back(seasonFromVariant(s.toList()));
    showTiles(*m_tiles, seasonTiles(seasons));
    emit changed();
}

// Runs once, and that one run is spent even if nothing opens. With three seasons and lastEpisode
// set, it opens index 2.
void SeasonsPageController::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_lastEpisode && !m_series.isEmpty())
        openSeason(int(m_series.size()) - 1);
}

void SeasonsPageController::openSeason(int index)
{
    if (index < 0 || index >= m_series.size())
        return;
    // The record itself, so the episodes page keeps it after this page's view is gone.
    const KivorelDetailRef record = recordOfVariant(m_allData);
    // "lastEpisode" goes on as false, so the episodes page does not start playing by itself when a
    // season is opened.
    state::ProviderContainer::instance()
        .read(screensProvider)
        ->addScreen(ScreenSpec::route(QStringLiteral("/episodes"),
                                      {{QStringLiteral("series"), m_series.at(index).toList()},
                                       {QStringLiteral("movieName"), m_movieName},
                                       {QStringLiteral("imageURL"), m_imageURL},
                                       {QStringLiteral("coverURL"), m_coverURL},
                                       {QStringLiteral("lastEpisode"), false},
                                       {QStringLiteral("postID"), m_postID},
                                       {QStringLiteral("seasonIndex"), QString::number(index)},
                                       {QStringLiteral("allData"), record ? QVariant::fromValue(record) : m_allData}}),
                    false);
}

// ---------------------------------------------------------------- episodes

void EpisodesPageController::setSeries(const QVariantList &series)
{
    m_series = series;
    m_season = seasonFromVariant(series);
    showTiles(*m_tiles, episodeTiles(m_season));
    emit changed();
}

// The name comes from the season's first entry: a movie "A" with season name "2" gives "A - فصل
// 2".
QString EpisodesPageController::title() const
{
    const QString name = m_season.empty() ? QString() : qs(m_season.front().seasonName);
    return m_movieName + QStringLiteral(" - ") + QStringLiteral("فصل") + QLatin1Char(' ') + name;
}

// Episodes are counted in the first entry's playLink, so with 12 links the valid range is 0 to 11.
// Outside it, or with no season, the map is empty, which playEpisode() takes as nothing to play.
QVariantMap EpisodesPageController::playerArguments(int episode) const
{
    if (m_season.empty() || episode < 0 || std::size_t(episode) >= m_season.front().playLink.size())
        return {};
    // The stored position is passed as text: 95 becomes "95", and a missing one becomes "0".
    const auto &time = m_season.front().playLink[std::size_t(episode)].currentTime;
    const KivorelDetailRef record = recordOfVariant(m_allData);
    return {{QStringLiteral("data"), m_series},
            {QStringLiteral("startIndex"), qlonglong(episode)},
            {QStringLiteral("movieName"), m_movieName},
            {QStringLiteral("forceURL"), QVariant()},
            {QStringLiteral("startFrom"), time ? QString::number(*time) : QStringLiteral("0")},
            {QStringLiteral("seasonIndex"), m_seasonIndex},
            {QStringLiteral("postID"), m_postID},
            {QStringLiteral("allData"), record ? QVariant::fromValue(record) : m_allData}};
}

void EpisodesPageController::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_lastEpisode && !m_season.empty() && !m_season.front().playLink.empty())
        playEpisode(int(m_season.front().playLink.size()) - 1);
}

// Does nothing when no push handler is set in the navigation.
void EpisodesPageController::playEpisode(int index)
{
    const QVariantMap arguments = playerArguments(index);
    if (arguments.isEmpty())
        return;
    const auto &navigation = pages::Navigation::instance();
    if (navigation.push)
        navigation.push(QStringLiteral("/player"), arguments);
}

} // namespace kivorel::details
