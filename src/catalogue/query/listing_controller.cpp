/*
 * Runs the search list behind a preset page: it holds one search notifier, fills it from the
 * global filters and offers a sheet that changes them. renew() has to come first, since load()
 * does nothing without a notifier. A load then runs beforeLoad(), sets or reads the current page,
 * builds query() and fetches. A sheet pick writes the globals and reloads from page 1. Loads and
 * sheet requests each carry a counter, so a coroutine can tell after its wait that a newer one
 * took its place.
 */
#include "catalogue/query/listing_controller.h"

#include "catalogue/search/paginator.h"
#include "catalogue/search/search_filters.h"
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
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

QString dropTrailingZero(const QString &text) { return text.endsWith(QLatin1Char('0')) ? text.chopped(1) : text; }

void applySheetPick(SheetOwner owner, const QString &kind, const QString &value)
{
    // A null text clears the filter; an empty but non-null one is stored as a value.
    const auto some = [](const QString &v) { return v.isNull() ? std::nullopt : std::optional<QString>(v); };
    if (kind == QLatin1String("sorder")) {
        globalSearchOrder = some(value);
    } else if (kind == QLatin1String("genre")) {
        // On the genre page a genre starts over: sort, IMDb bounds and the rest reset.
        if (owner == SheetOwner::Genre)
            resetSearchGlobals();
        // Written after the reset, which would otherwise wipe the genre just picked.
        globalAdvsgenre = some(value);
    } else if (kind == QLatin1String("imdb")) {
        // Brings the option to the scale of the "10" below: "70" is stored as "7". A null value
        // stores a set but empty minimum, not an absent one.
        globalMinadvsimdbrate = dropTrailingZero(value.isNull() ? QString() : value);
        globalMaxadvsimdbrate = QStringLiteral("10");
    }
}

ListingController::ListingController(QString owner, SheetOwner sheetOwner, QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_owner(std::move(owner)),
      m_sheetOwner(sheetOwner), m_serial(nextSerial())
{
}

// The watch goes first, so the invalidation can't emit changed() from a page being destroyed.
// Without a renew() there is no list to invalidate.
ListingController::~ListingController()
{
    // The list was this page's alone: it goes with the page.
    m_watch.release();
    m_notifier.reset();
    if (m_attached)
        m_container->invalidate(search::searchProvider(key()));
}

// The serial keeps two pages with the same owner and text on separate lists, as in "x#1" and
// "x#2". The key changes with the list text, so setListKey() belongs before renew().
search::SearchKey ListingController::key() const
{
    return {m_owner + QLatin1Char('#') + QString::number(m_serial), m_listText};
}

// A list still loading is not empty, so the empty notice can't show beside the placeholder.
bool ListingController::empty() const { return !m_loading && (!m_notifier || m_notifier->state().empty()); }

QAbstractItemModel *ListingController::results() const { return m_notifier ? &m_notifier->model() : nullptr; }

int ListingController::totalPages() const { return m_notifier ? m_notifier->state().totalPages() : 1; }

// Only the label is shortened. The value stays as delivered, as applySheetPick() shortens the IMDb
// one itself and a second cut could take a real digit.
QVariantList ListingController::sheetItems() const
{
    QVariantList out;
    for (const auto &o : m_sheet)
        out.push_back(
            QVariantMap{{QStringLiteral("label"), dropTrailingZero(o.label)}, {QStringLiteral("value"), o.value}});
    return out;
}

void ListingController::renew()
{
    // Views let go of the old list while it still lives: the new one may be made at
    // the old one's address, and a view that saw the same address again would keep
    // the old list's cards.
    [[maybe_unused]] const auto old = std::exchange(m_notifier, nullptr);
    // results() returns null at this signal, which is what makes the views let go; `old` keeps the
    // list alive until the function ends.
    emit resultsChanged();
    m_watch.release();
    m_container->invalidate(search::searchProvider(key()));
    m_attached = true;
    m_watch = m_container->watch(search::searchProvider(key()), [this] { emit changed(); });
    m_notifier = m_watch.state();
    emit resultsChanged();
    emit changed();
}

void ListingController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

void ListingController::onReturnFromSearchOptions(bool firstPage)
{
    spawn(load(firstPage), QStringLiteral("listing page load"));
}

QCoro::Task<void> ListingController::load(bool firstPage)
{
    // No list exists before renew(), so an early reload is ignored.
    if (!m_notifier)
        co_return;
    QPointer<ListingController> self(this);
    // Runs before query() reads the globals, so values the page stores here are part of this very
    // fetch.
    beforeLoad();
    if (firstPage)
        m_container->read(currentPageProvider)->set(1);
    // Suppose load 2 starts while load 1 waits: load 1 then finds ticket 1 against 2 and returns
    // without clearing the placeholder, which stays until load 2 ends.
    const quint64 ticket = ++m_loadTicket;
    if (showsLoadingOnReload())
        setLoading(true);
    const int page = m_container->read(currentPageProvider)->state();
    auto notifier = m_notifier; // kept alive while its fetch runs
    auto fetch = notifier->fetchSearch(query(page));
    co_await std::move(fetch);
    // A closed page, or a load that a newer one replaced, leaves the view alone.
    if (!self || ticket != m_loadTicket)
        co_return;
    setLoading(false);
    if (!scrollsAfterReload())
        co_return;
    // On the page's own timer, not in this coroutine: a page closed meanwhile, or a run
    // that ends, leaves nothing waiting.
    if (self)
        QTimer::singleShot(std::chrono::milliseconds(100), this, [this, ticket] {
            // A load started within the 100 ms changes the ticket, and the scroll is then left to
            // that load.
            if (ticket == m_loadTicket)
                emit scrollToTop();
        });
}

void ListingController::openSheet(const QString &kind)
{
    spawn(runOpenSheet(kind), QStringLiteral("listing page sheet"));
}

QCoro::Task<void> ListingController::runOpenSheet(QString kind)
{
    // Maps the sheet's kinds to the keys sheetOptions() knows. "imdb" takes the service's
    // "metascore" list, not the fixed 1 to 10 one.
    static const std::pair<const char *, const char *> lists[] = {{"sorder", "searchOrder"},
                                                                  {"genre", "advsgenre"},
                                                                  {"imdb", "metascore"}};
    QString list;
    for (const auto &[k, l] : lists)
        if (kind == QLatin1String(k))
            list = QLatin1String(l);
    // An unknown kind leaves before the counter moves, so a sheet already being fetched still
    // opens.
    if (list.isEmpty())
        co_return;
    QPointer<ListingController> self(this);
    // Of two quick requests only the later may open its sheet, whichever answer comes first.
    const quint64 request = ++m_sheetRequest;
    std::optional<std::vector<CastItem>> options;
    try {
        auto pending = search::searchOptions(*m_container);
        const auto record = co_await std::move(pending);
        options = sheetOptions(record, list);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
    }
    // No options, or a list the answer lacks: no sheet.
    if (!self || request != m_sheetRequest || !options)
        co_return;
    m_sheet = std::move(*options);
    m_sheetKind = kind;
    m_sheetOpen = true;
    emit sheetChanged();
}

void ListingController::pickSheet(int index)
{
    if (!m_sheetOpen || index < 0 || index >= int(m_sheet.size()))
        return;
    const auto &picked = m_sheet[std::size_t(index)];
    // Remembers the genre's label under its value, as the filter itself keeps only the value.
    if (m_sheetKind == QLatin1String("genre"))
        rememberGenreLabel(picked.value, dropTrailingZero(picked.label));
    // The globals must be written before the reload starts, because the load builds its query from
    // them.
    applySheetPick(m_sheetOwner, m_sheetKind, picked.value);
    emit filtersChanged();
    onReturnFromSearchOptions(true);
    closeSheet();
}

void ListingController::closeSheet()
{
    // Counted even with no sheet open: this cancels a request still waiting for its options, which
    // would otherwise open a sheet after the close.
    ++m_sheetRequest;
    if (!m_sheetOpen)
        return;
    m_sheetOpen = false;
    emit sheetChanged();
}

// Returns a copy of the row; without a list or outside its range, an invalid QVariant.
QVariant ListingController::itemAt(int index) const
{
    if (!m_notifier || index < 0 || index >= int(m_notifier->model().rows().size()))
        return {};
    return QVariant::fromValue(m_notifier->model().rows()[std::size_t(index)]);
}

} // namespace kivorel::catalogue
