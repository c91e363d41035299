/*
 * Feeds the home page from two watched providers: the splash payload becomes the list of sections,
 * and the seen notifier becomes the watch history cards. A payload change runs rebuild(), a
 * history change runs syncHistory(), and each signals QML only about its own part. User actions go
 * the other way, by index or post id, and end in a pushed route, a details request or a spawned
 * coroutine. The indexes QML passes back are positions in m_sections and m_entries, so those must
 * stay in step with what the page was given.
 */
#include "catalogue/home/home_controller.h"

#include "core/json/fetch_error.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/cards/poster_item.h"
#include "data/repositories/api_call.h"
#include "data/repositories/details/detail_fetch.h"
#include "data/repositories/watchlist/seen_play_helper.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>

// Off unless enabled: QT_LOGGING_RULES="kivorel.catalogue.home.debug=true"
Q_LOGGING_CATEGORY(lcHome, "kivorel.catalogue.home", QtInfoMsg)

namespace kivorel::catalogue {

namespace {

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

// A kind without a case here would reach the page as an empty string, which matches none of its
// layouts' names.
QString kindName(home::SectionKind kind)
{
    switch (kind) {
    case home::SectionKind::Row:
        return QStringLiteral("row");
    case home::SectionKind::History:
        return QStringLiteral("history");
    case home::SectionKind::Slider:
        return QStringLiteral("slider");
    case home::SectionKind::UpdatedSeries:
        return QStringLiteral("updatedSeries");
    case home::SectionKind::NewMovies:
        return QStringLiteral("newMovies");
    }
    return {};
}

void push(const QString &route, const QVariantMap &arguments = {})
{
    container().read(screensProvider)->addScreen(ScreenSpec::route(route, arguments), false);
}

bool signedIn() { return JwtTokenHelper().existJwtToken(); }

} // namespace

HomeController::HomeController(QObject *parent) : QObject(parent), m_history(new RecordListModel<HistoryCard>(this))
{
    // The callbacks and the queued load test this pointer, so one that runs after the page is
    // destroyed does nothing.
    QPointer<HomeController> self(this);
    m_splash = container().watch(kivorelSplashDataProvider, [self] {
        if (self)
            self->rebuild();
    });
    m_seen = container().watch(seenProvider, [self] {
        if (self)
            self->syncHistory();
    });
    // Both run once by hand, so the page starts from whatever the providers already hold instead
    // of waiting for a change.
    rebuild();
    syncHistory();
    // After the first frame, as the page's first turn of the event loop ends.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                spawn(self->loadInitial(), QStringLiteral("watch history"));
        },
        Qt::QueuedConnection);
}

HomeController::~HomeController() = default;

// A refresh that still holds an earlier value does not count as loading, so the rows stay up
// meanwhile.
bool HomeController::loading() const { return m_splash.state().isLoading() && !m_splash.state().hasValue(); }
bool HomeController::failed() const { return m_splash.state().hasError(); }
// An error wins over a value: if the state has both, the page is failed and rebuild() leaves it no
// sections.
bool HomeController::ready() const { return !failed() && m_splash.state().hasValue(); }

void HomeController::rebuild()
{
    // Cleared before the ready test, so a payload that is loading or failed leaves no old rows,
    // and more() then rejects every index.
    m_sections.clear();
    m_sectionMaps.clear();
    if (ready()) {
        const KivorelSplashModel &payload = m_splash.state().value();
        m_sections = home::homeSections(payload);
        // The same test homeSections() uses to choose its layout; the two must agree. It keeps its
        // last value while no payload is ready.
        m_fixed = !(payload.homeWidgets && !payload.homeWidgets->empty());
        for (const auto &s : m_sections) {
            m_sectionMaps.push_back(QVariantMap{{QStringLiteral("kind"), kindName(s.kind)},
                                                {QStringLiteral("hero"), s.hero},
                                                {QStringLiteral("title"), s.title},
                                                {QStringLiteral("storageKey"), s.storageKey},
                                                {QStringLiteral("shown"), s.shown},
                                                {QStringLiteral("landscape"), s.landscape},
                                                {QStringLiteral("cards"), home::sectionCards(s, payload)}});
        }
    }
    emit contentChanged();
}

void HomeController::syncHistory()
{
    const auto &notifier = m_seen.state();
    // No notifier counts as an empty history, which lets old cards be removed.
    std::vector<seen::Result> next = notifier ? notifier->state().results : std::vector<seen::Result>{};
    if (syncHistoryCards(*m_history, m_entries, std::move(next)))
        emit historyChanged();
}

void HomeController::setHoveredCard(int index)
{
    if (m_hovered == index)
        return;
    m_hovered = index;
    emit hoveredCardChanged();
}

void HomeController::watchFrames(QQuickWindow *window)
{
    // Drops the earlier connection first, so a repeated call or a change of window never leaves
    // two; a null window just stops the watching.
    disconnect(m_frames);
    if (!window || m_drawn)
        return;
    m_frames = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            // Frames swapped before the payload is ready are ignored and the connection stays. The
            // m_drawn test is for swaps already queued when the disconnect happens: they can still
            // arrive, and must not emit drawnChanged again.
            if (!ready() || m_drawn)
                return;
            m_drawn = true;
            disconnect(m_frames);
            emit drawnChanged();
        },
        Qt::QueuedConnection);
}

void HomeController::more(int section)
{
    // The history section is refused because it has no query behind it; its button belongs to
    // historyAll().
    if (section < 0 || section >= int(m_sections.size())
        || m_sections[std::size_t(section)].kind == home::SectionKind::History)
        return;
    const home::Section &s = m_sections[std::size_t(section)];
    // The filters travel through the search globals and only the title goes with the route, so the
    // preset has to be in place before the push.
    home::applySectionPreset(s);
    push(QStringLiteral("/query"), {{QStringLiteral("title"), s.title}});
}

void HomeController::openTitle(const QString &postID)
{
    emit CardNavigator::instance().openDetails(postID, signedIn());
}

void HomeController::historyAll()
{
    if (signedIn())
        push(QStringLiteral("SeenPage"), {{QStringLiteral("isLoggedIn"), true}});
    else
        push(QStringLiteral("SignInUpPage"));
}

void HomeController::resume(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    // The entry is copied into the coroutine, so a history sync that replaces m_entries during the
    // wait cannot change or free it.
    spawn(goToMovieOrSeries(m_entries[std::size_t(index)]), QStringLiteral("resume from history"));
}

void HomeController::deleteItem(const QString &postID, int index)
{
    spawn(removeEntry(postID, index), QStringLiteral("delete from history"));
}

double HomeController::arrowTarget(double contentX, double originX, double contentWidth, double width, int direction,
                                   bool rightToLeft)
{
    return home::arrowTarget(contentX, originX, contentWidth, width, direction, rightToLeft);
}

bool HomeController::startEntrance()
{
    if (m_entranceStarted)
        return false;
    m_entranceStarted = true;
    return true;
}

QCoro::Task<void> HomeController::loadInitial()
{
    if (!signedIn())
        co_return;
    // This flag is not a member, so it outlives the page: a new HomeController skips the fetch
    // once one has succeeded.
    if (seenMoviesLoaded) {
        qCDebug(lcHome) << "Seen movies already loaded. Skipping fetch.";
        co_return;
    }
    try {
        container().invalidate(seenProvider);
        const std::shared_ptr<SeenNotifier> notifier = container().read(seenProvider);
        auto load = notifier->fetchData(1);
        co_await std::move(load);
        // Reached only when the fetch did not throw. After a failure the flag stays false and the
        // next home page tries again.
        seenMoviesLoaded = true;
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error loading initial seen movies: " + QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> HomeController::goToMovieOrSeries(seen::Result entry)
{
    auto resume = SeenPlayHelper::goToMovieOrSeries(
        std::move(entry), [](const QString &postID) { emit CardNavigator::instance().openDetails(postID, signedIn()); },
        this);
    co_await std::move(resume);
}

QCoro::Task<void> HomeController::removeEntry(QString postID, int index)
{
    // The removal goes by post id, so it does not matter if the card's position shifted in the
    // meantime.
    Q_UNUSED(index);
    auto remove = removeFromViewList(container(), std::move(postID), this);
    co_await std::move(remove);
}

} // namespace kivorel::catalogue
