/*
 * Drives a genre's listing through the shared search globals: open() resets them, writes the genre
 * and starts the first load, and query() then shapes each page's search. The page has to set genre
 * and category before open(), which acts once.
 */
#include "catalogue/genre/genre_page_controller.h"

#include "catalogue/search/search_filters.h"
#include "data/models/genre_labels.h"
#include "data/models/search_globals.h"

namespace kivorel::catalogue {

GenrePageController::GenrePageController(QObject *parent)
    : ListingController(search::kGenrePageOwner, SheetOwner::Genre, parent)
{
    // Only the first load shows the loading placeholder.
    setLoading(true);
}

void GenrePageController::setGenre(const QString &genre)
{
    if (genre == m_genre)
        return;
    m_genre = genre;
    setListKey(genre);
    emit argumentsChanged();
}

void GenrePageController::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    emit argumentsChanged();
}

QString GenrePageController::title() const { return globalAdvsgenre ? genreLabel(*globalAdvsgenre) : QString(); }

void GenrePageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    resetSearchGlobals();
    // Must follow the reset, which would otherwise wipe the genre; title() reads this global, not
    // m_genre.
    globalAdvsgenre = m_genre;
    emit filtersChanged();
    renew();
    onReturnFromSearchOptions(true);
}

void GenrePageController::removeAllFilters()
{
    // m_genre is not written back, so the title empties with the filter.
    resetSearchGlobals();
    emit filtersChanged();
    onReturnFromSearchOptions(true);
}

search::SearchQuery GenrePageController::query(int page) const
{
    auto q = searchPageQuery(QString(), page);
    q.text.reset();
    q.searchPosttype = m_category.toStdString();
    return q;
}

} // namespace kivorel::catalogue
