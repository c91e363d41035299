/*
 * Holds the filter state of a list page and runs its pick sheet. openSheet() takes a number from
 * FilterSheet, loads the options and shows them only if that number is still the newest.
 * pickSheet() then writes the chosen value to the process-wide filters and asks for a reload, or
 * hands a sort to a page that sorts by itself. The switches read and write the same globals, while
 * the year texts stay in the object until the page stores them.
 */
#include "account/seen/list_filters.h"

#include "core/state/provider_container.h"
#include "data/models/search_globals.h"
#include "data/repositories/search/search_options_provider.h"

#include "core/util/spawn.h"

#include <QDebug>
#include <QPointer>
#include <QVariantMap>

namespace kivorel::account {

namespace {

template <class Option>
std::optional<std::vector<CastItem>> castItems(const std::optional<std::vector<Option>> &list)
{
    // A missing list stays none and keeps the sheet shut, while an empty list becomes an empty
    // vector and still opens it.
    if (!list)
        return std::nullopt;
    std::vector<CastItem> out;
    out.reserve(list->size());
    for (const auto &o : *list)
        out.push_back(
            {QString::fromStdString(o.label.value_or("")), o.value ? QString::fromStdString(*o.value) : QString()});
    return out;
}

} // namespace

QString withoutZeros(const QString &text)
{
    QString out = text;
    // Zeros go from every position, not only the end: "101" becomes "11".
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
        // The maximum is written as it stands; passed through withoutZeros() it would become "1".
        globalMaxadvsimdbrate = QStringLiteral("10");
    }
}

// An empty optional never equals a string, so an unset filter reads as off.
bool switchOn(const std::optional<QString> &filter) { return filter == QStringLiteral("yes"); }

void setSwitch(std::optional<QString> &filter, bool on)
{
    if (on)
        filter = QStringLiteral("yes");
    else
        filter.reset();
}

// kind is a copy because it is used after the wait. A std::exception becomes none, which the
// caller treats like a missing list.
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
    // If "genre" opens as 1 and "imdb" then as 2, the late genre options arrive with 1 and are
    // dropped.
    if (request != m_request || !options)
        return false;
    m_options = std::move(*options);
    m_kind = kind;
    m_open = true;
    return true;
}

// Zeros are removed from the shown label only; the value keeps its own, and applyFilterPick()
// strips them for the IMDb minimum.
QVariantList FilterSheet::items() const
{
    QVariantList out;
    if (!m_open)
        return out;
    for (const auto &o : m_options)
        out.push_back(
            QVariantMap{{QStringLiteral("label"), withoutZeros(o.label)}, {QStringLiteral("value"), o.value}});
    return out;
}

std::optional<CastItem> FilterSheet::at(int index) const
{
    // close() leaves the old options in place, so the open flag must be tested as well as the
    // range.
    if (!m_open || index < 0 || index >= int(m_options.size()))
        return std::nullopt;
    return m_options[std::size_t(index)];
}

ListFilters::ListFilters(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_yearMin(defaultYearsofmin),
      m_yearMax(defaultYearsofmax)
{
}

// Typing only stores the text; the reload waits for yearsEntered().
void ListFilters::setYearMin(const QString &text)
{
    if (m_yearMin == text)
        return;
    m_yearMin = text;
    emit changed();
}

void ListFilters::setYearMax(const QString &text)
{
    if (m_yearMax == text)
        return;
    m_yearMax = text;
    emit changed();
}

bool ListFilters::dubbing() const { return switchOn(globalDubbing); }
bool ListFilters::subtitle() const { return switchOn(globalSubtitle); }

void ListFilters::setDubbing(bool on)
{
    // The global is written before the signals, so a reload started by them already reads the new
    // value.
    setSwitch(globalDubbing, on);
    emit changed();
    emit reloadWanted();
}

void ListFilters::setSubtitle(bool on)
{
    setSwitch(globalSubtitle, on);
    emit changed();
    emit reloadWanted();
}

void ListFilters::openSheet(const QString &kind) { spawn(openSheetNow(kind), QStringLiteral("list filter sheet")); }

QCoro::Task<void> ListFilters::openSheetNow(QString kind)
{
    QPointer<ListFilters> self(this);
    // The number is taken before the wait, so a later open or close can make this one stale.
    const quint64 request = m_sheet.begin();
    auto pending = loadSheetOptions(*m_container, kind);
    auto options = co_await std::move(pending);
    // self is tested first because m_sheet is part of the object that may be gone.
    if (self && m_sheet.show(request, kind, std::move(options)))
        emit sheetChanged();
}

void ListFilters::pickSheet(int index)
{
    const auto option = m_sheet.at(index);
    if (!option)
        return;
    if (m_localSort && m_sheet.kind() == QLatin1String("sorder")) {
        // The order of the loaded page only: nothing is sent.
        emit sortPicked(option->value.isNull() ? QString(QLatin1String("")) : option->value);
    } else {
        applyFilterPick(m_sheet.kind(), option->value);
        emit changed();
        emit reloadWanted();
    }
    closeSheet();
}

void ListFilters::closeSheet()
{
    // close() runs even on a shut sheet, since it also cancels an open still waiting for its
    // options. The signal is sent only if a sheet was showing.
    const bool wasOpen = m_sheet.isOpen();
    m_sheet.close();
    if (wasOpen)
        emit sheetChanged();
}

} // namespace kivorel::account
