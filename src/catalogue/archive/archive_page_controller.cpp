/*
 * Maps each archive tab to a fixed set of search filters and lists what they find. The filters
 * travel through globals: fetchDataForCurrentTab() resets them, writes the tab's preset and starts
 * the base class's reload, and query() shapes the request for a page. Because the globals are
 * shared state, the reset, the preset and the reload must stay in that order.
 */
#include "catalogue/archive/archive_page_controller.h"

#include "catalogue/search/paginator.h"
#include "catalogue/search/search_filters.h"
#include "data/models/search_globals.h"

namespace kivorel::catalogue {

QueriesModel determineTypeBasedOnTab(int index)
{
    // Sets just the two fields that all tabs have; the rest keep their defaults unless a case
    // fills them.
    const auto preset = [](const char *posttype, const char *sorder) {
        QueriesModel q;
        q.searchPosttype = posttype;
        q.sorder = sorder;
        return q;
    };
    QueriesModel q;
    switch (index) {
    case 1:
        return preset("serie", "1");
    case 2:
        q = preset("movie", "1");
        q.dubbing = "yes";
        return q;
    case 3:
        q = preset("serie", "1");
        q.dubbing = "yes";
        return q;
    case 4:
        // Tabs 4 and 5 share the animation genre and split on country: this one takes movies from
        // outside Japan, the next takes series from Japan.
        q = preset("movie", "6");
        q.perPage = "24";
        q.advscountryNot = "ژاپن";
        q.advsgenre = "انیمیشن";
        return q;
    case 5:
        q = preset("serie", "1");
        q.advscountry = "ژاپن";
        q.advsgenre = "انیمیشن";
        return q;
    case 6:
        q = preset("movie", "1");
        q.advscountry = "هند";
        return q;
    case 7:
        q = preset("serie", "5");
        q.advscountry = "کره";
        return q;
    case 8:
        q = preset("serie", "1");
        q.advscountry = "ترکیه";
        return q;
    default:
        return preset("movie", "1");
    }
}

QStringList archiveTabLabels()
{
    // The order must match the cases of determineTypeBasedOnTab(), and the length is the bound
    // selectTab() checks.
    return {QStringLiteral("فیلم"),           QStringLiteral("سریال"),
            QStringLiteral("فیلم های دوبله"), QStringLiteral("سریال های دوبله"),
            QStringLiteral("انیمیشن"),        QStringLiteral("انیمه"),
            QStringLiteral("فیلم هندی"),      QStringLiteral("سریال کره ای"),
            QStringLiteral("سریال ترکیه ای")};
}

ArchivePageController::ArchivePageController(QObject *parent)
    : ListingController(search::kArchivePageOwner, SheetOwner::Archive, parent)
{
    setListKey(QStringLiteral("null"));
    setLoading(true);
}

void ArchivePageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    renew();
    fetchDataForCurrentTab();
}

void ArchivePageController::selectTab(int index)
{
    // Clicks before open() are dropped, so the first fetch is left to open(); a click on the
    // current tab does not reload.
    if (index < 0 || index >= archiveTabLabels().size() || index == m_tab || !m_opened)
        return;
    m_tab = index;
    emit tabChanged();
    renew();
    container().read(currentPageProvider)->set(1);
    setLoading(true);
    fetchDataForCurrentTab();
}

void ArchivePageController::fetchDataForCurrentTab()
{
    // Without the reset, a filter such as dubbing "yes" from tab 2 could linger on a tab whose
    // preset leaves it unset.
    resetSearchGlobals();
    initializeGlobalsFromQueryModel(determineTypeBasedOnTab(m_tab));
    emit filtersChanged();
    onReturnFromSearchOptions(true);
}

search::SearchQuery ArchivePageController::query(int page) const
{
    auto q = searchPageQuery(QString(), page);
    // The archive has no typed search, so the text is made absent rather than left as an empty
    // string.
    q.text.reset();
    q.advscountry_not = globalAdvscountryNot ? std::optional<std::string>(globalAdvscountryNot->toStdString())
                                             : std::nullopt;
    q.per_page = globalPerPage;
    return q;
}

} // namespace kivorel::catalogue
