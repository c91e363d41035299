/*
 * Runs the search page: it watches one search notifier in the provider container, asks it for hits
 * by text, page number and global filters, and hands its model to the view. open() has to come
 * first, because attach() supplies the notifier and load() does nothing without it. The text
 * belongs in place before that, being part of the key that attach() watches and the destructor
 * invalidates. Filter picks write the globals without loading; a reload goes through load(), where
 * a ticket lets the newest run alone update the view.
 */
#include "catalogue/search/search_page_controller.h"

#include "catalogue/search/paginator.h"
#include "catalogue/search/search_filters.h"
#include "catalogue/search/search_options.h"
#include "core/util/spawn.h"
#include "data/models/genre_labels.h"
#include "data/models/search_globals.h"
#include "data/repositories/search/search_options_provider.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace kivorel::catalogue {

namespace {
// Counts up from 1, so two pages alive together have different keys. The counter has no lock, so
// pages must be created on one thread.
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

SearchPageController::SearchPageController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_serial(nextSerial())
{
}

SearchPageController::~SearchPageController()
{
    // The member was this page's alone: it goes with the page.
    m_watch.release();
    // The watch and the notifier are let go before the invalidation, so that it has no callback
    // left into a page being destroyed. A page that was never opened has no member to drop.
    m_notifier.reset();
    if (m_opened)
        m_container->invalidate(search::searchProvider(key()));
}

void SearchPageController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

search::SearchKey SearchPageController::key() const
{
    // With serial 3 and the text "abc", the owner part ends in "#3" and the text part is "abc";
    // another page with "abc" has another number.
    return {search::kSearchPageOwner + QLatin1Char('#') + QString::number(m_serial), m_text};
}

QString SearchPageController::title() const
{
    if (m_text.isEmpty())
        return QStringLiteral("جستجو پیشرفته");
    return QStringLiteral("نتایج بدست آمده برای عبارت") + QLatin1Char(' ') + QLatin1Char('"') + m_text
           + QLatin1Char('"');
}

// A running load never counts as empty, so the view does not report missing hits before the reply.
// Before open() there is no notifier and the page is empty.
bool SearchPageController::empty() const { return !m_loading && (!m_notifier || m_notifier->state().empty()); }

QAbstractItemModel *SearchPageController::results() const { return m_notifier ? &m_notifier->model() : nullptr; }

int SearchPageController::totalPages() const
{
    // While a load runs the page shows only its placeholder: the hidden paginator keeps
    // the last total rather than rebuilding for the emptied state and back.
    if (m_loading)
        return m_shownTotal;
    return m_notifier ? m_notifier->state().totalPages() : 1;
}

QString SearchPageController::genreText() const
{
    // The prompt stands for a missing filter; a filter holding the empty text still goes through
    // the label lookup.
    return globalAdvsgenre ? genreLabel(*globalAdvsgenre) : QStringLiteral("انتخاب موضوع ( ژانر )");
}

bool SearchPageController::dubbing() const { return switchOn(globalDubbing); }
bool SearchPageController::subtitle() const { return switchOn(globalSubtitle); }
bool SearchPageController::online() const { return switchOn(globalOnline); }

QVariantList SearchPageController::genreOptions() const { return toQml(m_genres); }

void SearchPageController::attach()
{
    // The callback covers the properties computed from the notifier's state. The model pointer has
    // its own signal, sent once here because the notifier stays the same until the page goes.
    m_watch = m_container->watch(search::searchProvider(key()), [this] { emit changed(); });
    m_notifier = m_watch.state();
    emit resultsChanged();
    emit changed();
}

void SearchPageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    // Invalidated before the watch begins, so the page starts from a new state under its key.
    m_container->invalidate(search::searchProvider(key()));
    attach();
    onReturnFromSearchOptions(true);
}

void SearchPageController::onReturnFromSearchOptions(bool firstPage)
{
    spawn(load(firstPage), QStringLiteral("search page load"));
}

QCoro::Task<void> SearchPageController::load(bool firstPage)
{
    if (!m_notifier)
        co_return;
    QPointer<SearchPageController> self(this);
    // The page number lives in the container and not in this object, so the reset is seen by
    // whatever else reads that provider. It must precede the read below, or the old page would be
    // fetched.
    if (firstPage)
        m_container->read(currentPageProvider)->set(1);
    // If load 1 is waiting when load 2 starts, load 1 comes back to find 1 against 2 and leaves
    // the loading flag set; load 2 clears it.
    const quint64 ticket = ++m_loadTicket;
    const int page = m_container->read(currentPageProvider)->state();
    auto notifier = m_notifier; // kept alive while its fetch runs
    // The request is on its way before the view turns to the loading placeholder, and the
    // view turns once: the notifier's emptied state already finds the flag set.
    m_loading = true;
    auto fetch = notifier->fetchSearch(searchPageQuery(m_text, page));
    emit changed();
    co_await std::move(fetch);
    // A closed page or a load that a newer one replaced leaves the view alone.
    if (!self || ticket != m_loadTicket)
        co_return;
    m_loading = false;
    // Kept for the next load: with 7 pages now, totalPages() goes on answering 7 while the next
    // fetch runs.
    m_shownTotal = notifier->state().totalPages();
    emit changed();
    // On the page's own timer, not in this coroutine: a page closed meanwhile, or a run
    // that ends, leaves nothing waiting.
    if (self)
        QTimer::singleShot(std::chrono::milliseconds(100), this, [this, ticket] {
            // A load begun within the 100 ms brings its own scroll, so this one is dropped.
            if (ticket == m_loadTicket)
                emit scrollToTop();
        });
}

void SearchPageController::pickType(int index)
{
    static const char *const types[] = {nullptr, "movie", "serie"};
    if (index < 0 || index > 2)
        return;
    m_typeIndex = index;
    // Index 0 clears the global, which the filter dialog shows as its own index 0, just as it does
    // "all".
    globalSearchPosttype = types[index] ? std::optional<QString>(QString::fromLatin1(types[index])) : std::nullopt;
    emit filtersChanged();
}

void SearchPageController::toggle(const QString &key)
{
    const std::pair<const char *, std::optional<QString> *> switches[] = {{"dubbing", &globalDubbing},
                                                                          {"subtitle", &globalSubtitle},
                                                                          {"online", &globalOnline}};
    for (const auto &[name, global] : switches) {
        if (key == QLatin1String(name)) {
            // A filter with any text other than "yes" is off, so the first toggle turns it on.
            _updateValue(key, switchOn(*global) ? QString() : QStringLiteral("yes"));
            emit filtersChanged();
            return;
        }
    }
}

void SearchPageController::openGenreSheet() { spawn(runOpenGenreSheet(), QStringLiteral("search page genres")); }

QCoro::Task<void> SearchPageController::runOpenGenreSheet()
{
    QPointer<SearchPageController> self(this);
    const quint64 request = ++m_genreRequest;
    std::optional<std::vector<CastItem>> genres;
    try {
        auto pending = search::searchOptions(*m_container);
        const auto record = co_await std::move(pending);
        genres = sheetOptions(record, QStringLiteral("advsgenre"));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
    }
    // The page may be gone, a newer request or a close may have moved the counter on, or the fetch
    // may have failed; in each case the sheet stays as it was. The page is tested first because
    // the counter is its member.
    if (!self || request != m_genreRequest || !genres)
        co_return;
    m_genres = std::move(*genres);
    m_genreSheetOpen = true;
    emit genreSheetChanged();
}

void SearchPageController::pickGenre(int index)
{
    if (!m_genreSheetOpen || index < 0 || index >= int(m_genres.size()))
        return;
    // Refers into m_genres, which closing the sheet leaves untouched.
    const QString &value = m_genres[std::size_t(index)].value;
    rememberGenreLabel(value, m_genres[std::size_t(index)].label);
    // A null value removes the genre filter. The label was stored just before, so genreText() can
    // show it once the signal goes out.
    _updateValue(QStringLiteral("advsgenre"), value.isNull() ? std::nullopt : std::optional<QString>(value));
    closeGenreSheet();
    emit filtersChanged();
}

void SearchPageController::closeGenreSheet()
{
    // Also cancels a genre list still being fetched, which would otherwise open the sheet after it
    // was closed.
    ++m_genreRequest;
    if (!m_genreSheetOpen)
        return;
    m_genreSheetOpen = false;
    emit genreSheetChanged();
}

void SearchPageController::showFiltersScreen(QObject *context)
{
    spawn(runFilters(context), QStringLiteral("search page filters"));
}

QCoro::Task<void> SearchPageController::runFilters(QObject *context)
{
    QPointer<SearchPageController> self(this);
    auto dialog = SearchOptions::showDialogCentered(context);
    const bool applied = co_await std::move(dialog);
    // The page can be closed while its dialog is up, and nothing of it may be touched then.
    if (!self)
        co_return;
    // The dialog may have changed what the bar shows even when not applied.
    emit filtersChanged();
    if (applied)
        co_await load(true);
}

QVariant SearchPageController::itemAt(int index) const
{
    // Before open() there is no model, and a view may ask for a row that a new load has removed;
    // both get an invalid variant. A valid row is returned as a copy, independent of later changes
    // to the list.
    if (!m_notifier || index < 0 || index >= int(m_notifier->model().rows().size()))
        return {};
    return QVariant::fromValue(m_notifier->model().rows()[std::size_t(index)]);
}

} // namespace kivorel::catalogue
