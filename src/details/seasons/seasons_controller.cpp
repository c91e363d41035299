#include "seasons/seasons_controller.h"

#include "models/kivorel_detail_view.h"
#include "pages/page_registry.h"
#include "state/screens.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace kivorel::details {

namespace {

QString qs(const title::Text &t) { return t ? QString::fromStdString(*t) : QString(); }

json::Json jsonOfMap(const QVariantMap &map)
{
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    return json::Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

} // namespace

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

KivorelDetailRef recordOfVariant(const QVariant &allData)
{
    if (allData.metaType() == QMetaType::fromType<KivorelDetailRef>())
        return allData.value<KivorelDetailRef>();
    if (allData.canConvert<QObject *>())
        if (auto *view = qobject_cast<KivorelDetailView *>(allData.value<QObject *>()))
            return view->shared();
    return nullptr;
}

// ---------------------------------------------------------------- seasons

void SeasonsPageController::setSeries(const QVariantList &series)
{
    m_series = series;
    emit changed();
}

QVariantList SeasonsPageController::tiles() const
{
    QVariantList out;
    for (const QVariant &s : m_series) {
        const auto season = seasonFromVariant(s.toList());
        const title::SeriesOnlinePlay *first = season.empty() ? nullptr : &season.front();
        out.push_back(QVariantMap{{QStringLiteral("name"), first ? qs(first->seasonName) : QString()},
                                  {QStringLiteral("seen"), first && first->seen.value_or(false)}});
    }
    return out;
}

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
    state::ProviderContainer::instance().read(screensProvider)->addScreen(
        ScreenSpec::route(QStringLiteral("/episodes"),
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
    emit changed();
}

QString EpisodesPageController::title() const
{
    const QString name = m_season.empty() ? QString() : qs(m_season.front().seasonName);
    return m_movieName + QStringLiteral(" - ") + QStringLiteral("فصل") + QLatin1Char(' ') + name;
}

QVariantList EpisodesPageController::tiles() const
{
    QVariantList out;
    if (m_season.empty())
        return out;
    const auto &links = m_season.front().playLink;
    for (std::size_t i = 0; i < links.size(); ++i)
        out.push_back(QVariantMap{{QStringLiteral("label"), QStringLiteral("قسمت ") + QString::number(i + 1)},
                                  {QStringLiteral("seen"), links[i].seen.value_or(false)}});
    return out;
}

QVariantMap EpisodesPageController::playerArguments(int episode) const
{
    if (m_season.empty() || episode < 0 || std::size_t(episode) >= m_season.front().playLink.size())
        return {};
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
