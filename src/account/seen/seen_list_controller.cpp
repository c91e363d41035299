/*
 * Loads one page of the watch history at a time and keeps the cards in step with it. Opening, a
 * filter change and a page choice all end in load(), which stores the years, settles the page
 * number, replaces the notifier and fetches. The notifier's changes come back through sync(),
 * which updates the cards. Two page numbers are in play: the list's own provider and the one
 * shared with the page bar, and load() copies the first into the second. A growing ticket decides
 * which of several overlapping loads may end the loading state.
 */
#include "account/seen/seen_list_controller.h"

#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/util/spawn.h"
#include "data/models/search_globals.h"
#include "data/repositories/paging/current_page.h"
#include "data/repositories/watchlist/filter_query_builder.h"
#include "data/repositories/watchlist/seen_page_provider.h"
#include "data/repositories/watchlist/seen_play_helper.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::account {

SeenListController::SeenListController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_filters(new ListFilters(this)),
      m_cards(new HistoryCardsModel(this))
{
    // Filter changes go through reload(), which starts at page 1 because the new result may have
    // fewer pages.
    connect(m_filters, &ListFilters::reloadWanted, this, &SeenListController::reload);
}

SeenListController::~SeenListController() = default;

void SeenListController::setContainer(state::ProviderContainer &container)
{
    m_container = &container;
    // The filters must use the same container, or the sheet options and the list would come from
    // different ones.
    m_filters->setContainer(container);
}

void SeenListController::setIsSignedIn(bool signedIn)
{
    if (m_signedIn == signedIn)
        return;
    // Signing in loads nothing by itself; open() or another load has to follow.
    m_signedIn = signedIn;
    emit changed();
}

// Before the first load there is no notifier, and the count is 1.
int SeenListController::totalPages() const { return m_notifier ? m_notifier->state().totalPage : 1; }

void SeenListController::setHoveredCard(int index)
{
    if (m_hovered == index)
        return;
    m_hovered = index;
    emit hoveredCardChanged();
}

void SeenListController::signIn()
{
    m_container->read(screensProvider)->addScreen(ScreenSpec::route(QStringLiteral("SignInUpPage")), false);
}

void SeenListController::open()
{
    if (m_signedIn)
        spawn(load(true), QStringLiteral("seen list load"));
}

void SeenListController::reload()
{
    if (m_signedIn)
        spawn(load(true), QStringLiteral("seen list load"));
}

void SeenListController::pageChosen()
{
    if (!m_signedIn)
        return;
    const int chosen = m_container->read(currentPageProvider)->state();
    // load(false) reads the list's own number, so the bar's choice is copied there first: a 3 in
    // the bar becomes 3 here and then m_page.
    m_container->read(seen_list::currentPageProvider)->set(chosen);
    spawn(load(false), QStringLiteral("seen list load"));
}

void SeenListController::shownAgain()
{
    if (m_signedIn)
        m_container->read(currentPageProvider)->set(m_page);
}

void SeenListController::resume(int index)
{
    if (index < 0 || index >= int(m_shown.size()))
        return;
    spawn(SeenPlayHelper::goToMovieOrSeries(
              m_shown[std::size_t(index)],
              [container = m_container](const QString &postID) {
                  // The callback captures the container rather than this, so opening the page
                  // doesn't touch the controller.
                  container->read(screensProvider)
                      ->addScreen(ScreenSpec::route(QStringLiteral("/detail"),
                                                    {{QStringLiteral("postID"), postID},
                                                     {QStringLiteral("isLoggedIn"), JwtTokenHelper().existJwtToken()}}),
                                  false);
              },
              this),
          QStringLiteral("resume from the seen list"));
}

void SeenListController::deleteItem(const QString &postID, int index)
{
    qDebug().noquote()
        << QStringLiteral("Attempting to delete item with postID: %1 at index: %2").arg(postID).arg(index);
    // The entry is found by postID; the index serves the log line only.
    spawn(removeFromViewList(*m_container, postID, this), QStringLiteral("delete from the seen list"));
}

void SeenListController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    // showLoading and empty are derived from m_loading, and this signal covers them too.
    emit changed();
}

void SeenListController::sync()
{
    const auto &notifier = m_watch.state();
    if (notifier != m_notifier)
        m_notifier = notifier;
    // The results are copied, so moving next away leaves the notifier's list intact.
    std::vector<seen::Result> next = m_notifier ? m_notifier->state().results : std::vector<seen::Result>{};
    syncHistoryCards(*m_cards, m_shown, std::move(next));
    emit changed();
}

QCoro::Task<void> SeenListController::load(bool reset)
{
    QPointer<SeenListController> self(this);
    // The years must be stored before fromGlobals() builds the filters further down.
    FilterQueryBuilder::storeYears(m_filters->yearMin(), m_filters->yearMax());
    auto own = m_container->read(seen_list::currentPageProvider);
    if (reset)
        own->set(1);
    m_page = own->state();
    // The bar marks the page this list shows.
    m_container->read(currentPageProvider)->set(m_page);
    const quint64 ticket = ++m_ticket;
    setLoading(true);
    // A fresh notifier: the entries vanish at once and the loading view shows.
    m_watch.release();
    // Invalidation has to come before watch(), or the new watch would get the old notifier with
    // its entries.
    m_container->invalidate(seenPageProvider);
    m_watch = m_container->watch(seenPageProvider, [this] { sync(); });
    // This call also sets m_notifier, which the next lines dereference.
    sync();
    // The local copy keeps this notifier alive during the wait, even if a newer load replaces the
    // member.
    auto notifier = m_notifier;
    auto fetch = notifier->fetchData(m_page, FilterQueryBuilder::fromGlobals().filters());
    co_await std::move(fetch);
    // Of overlapping loads only the newest ends the loading view.
    if (!self || ticket != m_ticket)
        co_return;
    setLoading(false);
}

} // namespace kivorel::account
