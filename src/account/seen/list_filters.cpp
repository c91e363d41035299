#include "seen/list_filters.h"

#include "models/search_globals.h"
#include "repositories/search/search_options_provider.h"

#include <QDebug>
#include <QVariantMap>

namespace kivorel::account {

namespace {

template <class Option>
std::optional<std::vector<CastItem>> castItems(const std::optional<std::vector<Option>> &list)
{
    if (!list)
        return std::nullopt;
    std::vector<CastItem> out;
    out.reserve(list->size());
    for (const auto &o : *list)
        out.push_back({QString::fromStdString(o.label.value_or("")), o.value ? QString::fromStdString(*o.value) : QString()});
    return out;
}

} // namespace

QString withoutZeros(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('0'));
    return out;
}

std::optional<std::vector<CastItem>> filterSheetOptions(const search::KivorelSearchDataModel &settings,
                                                        const QString &kind)
{
    if (kind == QLatin1String("sorder"))
        return castItems(settings.searchOrder);
    if (kind == QLatin1String("genre"))
        return castItems(settings.advsgenre);
    if (kind == QLatin1String("imdb"))
        return castItems(settings.metascore);
    return std::nullopt;
}

void applyFilterPick(const QString &kind, const QString &value)
{
    if (kind == QLatin1String("sorder")) {
        globalSearchOrder = value;
    } else if (kind == QLatin1String("genre")) {
        globalAdvsgenre = value;
    } else if (kind == QLatin1String("imdb")) {
        globalMinadvsimdbrate = withoutZeros(value);
        globalMaxadvsimdbrate = QStringLiteral("10");
    }
}

bool switchOn(const std::optional<QString> &filter) { return filter == QStringLiteral("yes"); }

void setSwitch(std::optional<QString> &filter, bool on)
{
    if (on)
        filter = QStringLiteral("yes");
    else
        filter.reset();
}

QCoro::Task<std::optional<std::vector<CastItem>>> loadSheetOptions(state::ProviderContainer &container, QString kind)
{
    try {
        auto pending = search::searchOptions(container);
        const auto settings = co_await std::move(pending);
        co_return filterSheetOptions(settings, kind);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

bool FilterSheet::show(quint64 request, const QString &kind, std::optional<std::vector<CastItem>> options)
{
    if (request != m_request || !options)
        return false;
    m_options = std::move(*options);
    m_kind = kind;
    m_open = true;
    return true;
}

QVariantList FilterSheet::items() const
{
    QVariantList out;
    if (!m_open)
        return out;
    for (const auto &o : m_options)
        out.push_back(QVariantMap{{QStringLiteral("label"), withoutZeros(o.label)}, {QStringLiteral("value"), o.value}});
    return out;
}

std::optional<CastItem> FilterSheet::at(int index) const
{
    if (!m_open || index < 0 || index >= int(m_options.size()))
        return std::nullopt;
    return m_options[std::size_t(index)];
}

} // namespace kivorel::account
