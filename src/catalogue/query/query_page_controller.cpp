/*
 * Feeds the preset page's title, years and switches into the shared listing. open() creates the
 * list and starts the first load. Switches write their global filter at once and reload, while the
 * year fields stay in the page until beforeLoad() copies them to the globals just before a query
 * is built.
 */
#include "catalogue/query/query_page_controller.h"

#include "catalogue/search/search_filters.h"
#include "data/models/search_globals.h"

namespace kivorel::catalogue {

QString yearFilter(const QString &field, const QString &fallback)
{
    const QString trimmed = field.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

QueryPageController::QueryPageController(QObject *parent)
    : ListingController(search::kQueryPageOwner, SheetOwner::Query, parent), m_yearMin(defaultYearsofmin),
      m_yearMax(defaultYearsofmax)
{
}

// The title is also the list's key text, so it is set before open() creates the list.
void QueryPageController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    setListKey(title);
    emit titleChanged();
}

// Keeps the text without reloading; it counts from the next load. Empty text is accepted and later
// gives the default year.
bool QueryPageController::setYearMin(const QString &text)
{
    if (!acceptableYear(text))
        return false;
    m_yearMin = text;
    emit yearsChanged();
    return true;
}

bool QueryPageController::setYearMax(const QString &text)
{
    if (!acceptableYear(text))
        return false;
    m_yearMax = text;
    emit yearsChanged();
    return true;
}

bool QueryPageController::dubbing() const { return switchOn(globalDubbing); }
bool QueryPageController::subtitle() const { return switchOn(globalSubtitle); }

void QueryPageController::toggle(const QString &key)
{
    // An unknown key leaves the pointer null, and nothing changes or reloads.
    std::optional<QString> *global = key == QLatin1String("dubbing")    ? &globalDubbing
                                     : key == QLatin1String("subtitle") ? &globalSubtitle
                                                                        : nullptr;
    if (!global)
        return;
    *global = switchOn(*global) ? std::nullopt : std::optional<QString>(QStringLiteral("yes"));
    emit filtersChanged();
    onReturnFromSearchOptions(true);
}

void QueryPageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    // The list must exist first, as load() returns at once without one.
    renew();
    onReturnFromSearchOptions(true);
}

void QueryPageController::beforeLoad()
{
    globalYearsofmin() = yearFilter(m_yearMin, defaultYearsofmin);
    globalYearsofmax() = yearFilter(m_yearMax, defaultYearsofmax);
}

search::SearchQuery QueryPageController::query(int page) const
{
    // No typed text: this page searches by filters alone.
    auto q = searchPageQuery(QString(), page);
    const auto text = [](const std::optional<QString> &v) {
        return v ? std::optional<std::string>(v->toStdString()) : std::nullopt;
    };
    // Three filters searchPageQuery() leaves unset; a preset that uses them would lose them
    // without these lines.
    q.advscountry_not = text(globalAdvscountryNot);
    q.onlinePlay = text(globalOnlinePlay);
    q.suggestions = text(globalSuggestions);
    return q;
}

} // namespace kivorel::catalogue
