/*
 * Keeps what the title page shows in step with one watched record and the viewing history, and
 * runs the page's actions on that record. open() starts both watches; changes pass through
 * syncHistory() and rebuild(), which turn the record into plain lists and maps and announce them
 * with one signal. Playback fetches the play data first, then applyAndNavigate() writes it into
 * the record and either moves on or opens the season chooser. Like and wishlist replies go into
 * the shared view, followed by a rebuild. The coroutines can outlive the page, so they test a
 * guarded pointer before touching it again after a wait.
 */
#include "details/title/details_page_controller.h"

#include "core/json/record.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/api_call.h"
#include "data/repositories/dashboard/dashboard_service.h"
#include "data/repositories/details/comments_provider.h"
#include "data/repositories/details/online_play_provider.h"
#include "data/repositories/faq/faq_provider.h"
#include "data/repositories/watchlist/seen_play_helper.h"
#include "data/repositories/watchlist/wishlist_notifier.h"
#include "details/title/title_actions.h"
#include "details/title/title_page.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::details {

namespace {

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

// A missing text and an empty one both become an empty string, so callers can't tell them apart.
QString textOf(const title::Text &t) { return t ? QString::fromStdString(*t) : QString(); }

QVariantMap ratingMap(const Rating &r)
{
    return {{QStringLiteral("value"), r.value},
            {QStringLiteral("suffix"), r.suffix},
            {QStringLiteral("caption"), r.caption}};
}

// Keeps one entry per person in the record's order, even for a person without a name, because
// openPerson() takes a position in this same list.
QStringList names(const std::vector<title::Cast> &people)
{
    QStringList out;
    for (const auto &p : people)
        out << textOf(p.name);
    return out;
}

void showError(const QString &message) { SnackMixin::instance().showError(message); }

} // namespace

// Both tile models are children of the controller, so Qt deletes them with it. The pointers stay
// the same for the controller's life, as the CONSTANT properties require; only the rows change.
DetailsPageController::DetailsPageController(QObject *parent)
    : QObject(parent), m_seasonTiles(new SeriesTilesModel(this)), m_episodeTiles(new SeriesTilesModel(this))
{
}

// Asks the token store anew on each call. Like, wishlist and comment use this, while play() goes
// by the m_isLoggedIn flag that the page sets.
static bool signedInNow() { return JwtTokenHelper().existJwtToken(); }

DetailsPageController::~DetailsPageController() = default;

// Must run before open(), which picks the record's provider by this ID. The composer gets the same
// ID so that its comments go with this title.
void DetailsPageController::setPostID(const QString &postID)
{
    if (m_postID == postID)
        return;
    m_postID = postID;
    m_composer.setPostID(postID);
    emit postIDChanged();
}

void DetailsPageController::setIsLoggedIn(bool signedIn)
{
    if (m_isLoggedIn == signedIn)
        return;
    m_isLoggedIn = signedIn;
    emit isLoggedInChanged();
}

// Takes effect once; later calls return at the flag. The watch callbacks hold a guarded pointer,
// so a change that arrives after the controller is gone does nothing.
void DetailsPageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    QPointer<DetailsPageController> self(this);
    m_title = container().watch(kivorelDetailDataProvider(m_postID), [self] {
        if (self)
            self->rebuild();
    });
    m_seen = container().watch(seenProvider, [self] {
        if (self)
            self->syncHistory();
    });
    // The history comes first so that the first content already knows whether there is an entry.
    // syncHistory() rebuilds only when the entry changed, so the plain rebuild() after it is what
    // fills the page for a title without history.
    syncHistory();
    rebuild();
    // Right after the opening: page 1 of the comments afresh, whatever section shows.
    const QString postID = m_postID;
    // Queued, so the reset runs from the event loop after open() has returned. The ID is captured
    // by value and the pointer tested, since the page may close before then.
    QMetaObject::invokeMethod(
        this,
        [self, postID] {
            if (!self)
                return;
            // The invalidation has to come before the read; otherwise the read could hand back the
            // notifier with the comments already loaded.
            commentsProvider(postID).invalidateIn(container());
            const auto notifier = container().read(commentsProvider(postID));
            // The lambda captures nothing and takes the notifier and ID as parameters. Parameters
            // are copied into the coroutine's frame, whereas captures would die with the temporary
            // lambda while the fetch is still waiting.
            spawn([](std::shared_ptr<CommentsNotifier> n,
                     QString id) -> QCoro::Task<void> { co_await n->fetchComments(id, 1); }(notifier, postID),
                  QStringLiteral("comments of the title page"));
        },
        Qt::QueuedConnection);
}

// True only while there is nothing to show. A reload that still holds the earlier value counts as
// ready, so the page keeps its content meanwhile.
bool DetailsPageController::loading() const
{
    return m_title && m_title.state().isLoading() && !m_title.state().hasValue();
}
bool DetailsPageController::failed() const { return m_title && m_title.state().hasError(); }
bool DetailsPageController::ready() const { return model() != nullptr; }

// Null before open(), on an error (even if an older value is still held) and while no value has
// arrived. The pointer is borrowed from the watched state, so take it again after each co_await,
// or copy the handle as runLike() does.
const KivorelDetailModel *DetailsPageController::model() const
{
    if (!m_title || m_title.state().hasError() || !m_title.state().hasValue())
        return nullptr;
    const auto &handle = m_title.state().value();
    return handle.record ? handle.record.get() : nullptr;
}

QObject *DetailsPageController::record() const { return model() ? m_title.state().value().view.get() : nullptr; }

// Looks for the first history result with this title's ID. With no notifier or no match the entry
// becomes empty, which also drops one that has left the history. An unchanged entry ends here, so
// history updates about other titles cause no redraw.
void DetailsPageController::syncHistory()
{
    std::optional<seen::Result> entry;
    if (const auto &notifier = m_seen.state()) {
        const std::string id = m_postID.toStdString();
        for (const auto &r : notifier->state().results) {
            if (r.postID && *r.postID == id) {
                entry = r;
                break;
            }
        }
    }
    if (entry == m_entry)
        return;
    m_entry = std::move(entry);
    rebuild();
}

// Recomputes everything from the record rather than patching parts of it. The lists are emptied
// first because the loops below append; the heading, cover and ratings are overwritten or, without
// a record, cleared in the else branch. contentChanged goes out in both cases, since loading,
// failed and ready hang on it too.
void DetailsPageController::rebuild()
{
    const KivorelDetailModel *r = model();
    m_genres.clear();
    m_menu.clear();
    m_suggestions.clear();
    m_collection.clear();
    m_lists.clear();
    m_information.clear();
    m_actions.clear();
    if (r) {
        m_heading = headingOf(*r);
        m_cover = textOf(r->cover);
        for (const auto &g : r->genre)
            m_genres.push_back(QVariantMap{{QStringLiteral("name"), textOf(g.name)}});
        m_imdb = ratingMap(imdbRating(*r));
        m_service = ratingMap(serviceRating(*r));
        // The row needs to know only that a history entry exists; the saved place itself is read
        // later, in runContinueWatching().
        const ActionRow a = actionRow(*r, m_entry.has_value());
        m_actions = {{QStringLiteral("play"), a.play},
                     {QStringLiteral("playLabel"), a.playLabel},
                     {QStringLiteral("continueWatching"), a.continueWatching},
                     {QStringLiteral("newEpisode"), a.newEpisode},
                     {QStringLiteral("inWishlist"), a.inWishlist}};
        for (const MenuRow &m : menuRows(*r)) {
            QVariantMap row{{QStringLiteral("label"), m.label},
                            {QStringLiteral("icon"), m.icon},
                            {QStringLiteral("section"), m.section},
                            {QStringLiteral("position"), m.position}};
            // A row without a badge has no such key at all, so QML sees it as undefined rather
            // than as an empty text.
            if (m.badge)
                row.insert(QStringLiteral("badge"), *m.badge);
            m_menu.push_back(row);
        }
        m_suggestions = suggestionCards(*r);
        m_collection = collectionCards(*r);
        for (const auto &l : r->lists)
            m_lists.push_back(QVariant::fromValue(l));
        const Information info = informationOf(*r);
        QVariantList lines;
        for (const auto &line : info.lines) {
            QVariantList cells;
            for (const auto &c : line)
                cells.push_back(QVariantMap{{QStringLiteral("label"), c.label},
                                            {QStringLiteral("value"), c.value},
                                            {QStringLiteral("icon"), c.icon}});
            lines.push_back(cells);
        }
        m_information = {{QStringLiteral("lines"), lines},
                         {QStringLiteral("director"), names(r->director)},
                         {QStringLiteral("cast"), names(r->cast)},
                         {QStringLiteral("dubbingAgents"), info.dubbingAgents}};
    } else {
        m_heading.clear();
        m_cover.clear();
        m_imdb.clear();
        m_service.clear();
    }
    emit contentChanged();
    // The open chooser's title, pictures and season tiles come from the record, so they have to
    // follow it. With both choosers closed there is nothing to refresh.
    if (m_seasonChooser || m_episodeChooser) {
        refreshTiles();
        emit choosersChanged();
    }
}

// Accepts 0 to 6 and ignores other values. Choosing the section already shown sends only
// sectionChosen(); for a new one selectedSectionChanged() goes first, so handlers of
// sectionChosen() already read the new section.
void DetailsPageController::selectSection(int section)
{
    if (section < 0 || section > 6)
        return;
    // The questions section watches the run-wide list from its first showing.
    if (section == 6 && !m_faq) {
        QPointer<DetailsPageController> self(this);
        m_faq = container().watch(kivorelFaqDataProvider, [self] {
            if (self)
                emit self->faqChanged();
        });
        // The watch now exists and may already hold a list, so QML has to read the state again
        // without waiting for the next change.
        emit faqChanged();
    }
    if (m_section != section) {
        m_section = section;
        emit selectedSectionChanged();
    }
    emit sectionChosen();
}

bool DetailsPageController::startEntrance()
{
    if (m_entranceStarted)
        return false;
    m_entranceStarted = true;
    return true;
}

// The index is a position in genres(), which has one entry per genre in the record's order. It is
// checked again here because the record may have changed since the click's row was drawn.
void DetailsPageController::openGenre(int index)
{
    const KivorelDetailModel *r = model();
    if (!r || index < 0 || std::size_t(index) >= r->genre.size())
        return;
    const auto &g = r->genre[std::size_t(index)];
    container()
        .read(screensProvider)
        ->addScreen(ScreenSpec::route(QStringLiteral("/genre-details"),
                                      {{QStringLiteral("genreSlug"), textOf(g.name)},
                                       {QStringLiteral("genreCategory"), genreCategory(g)}}),
                    false);
}

// The index counts within the director or the cast list, whichever the flag selects, in the order
// names() gave them to QML.
void DetailsPageController::openPerson(bool director, int index)
{
    const KivorelDetailModel *r = model();
    if (!r)
        return;
    const auto &people = director ? r->director : r->cast;
    if (index < 0 || std::size_t(index) >= people.size())
        return;
    const auto &p = people[std::size_t(index)];
    container()
        .read(screensProvider)
        ->addScreen(ScreenSpec::route(QStringLiteral("ActorPage"), {{QStringLiteral("slug"), textOf(p.slug)},
                                                                    {QStringLiteral("role"), textOf(p.taxonomy)}}),
                    false);
}

// ---------------------------------------------------------------- playback actions

void DetailsPageController::play()
{
    if (!model())
        return;
    if (!m_isLoggedIn) {
        showError(signInFirstText());
        return;
    }
    // No season is passed, so a series ends at the season chooser once its play data is in, while
    // another title goes straight on through the helper.
    spawn(fetchAndPlayOnline(), QStringLiteral("play online"));
}

void DetailsPageController::continueWatching()
{
    if (!model())
        return;
    spawn(runContinueWatching(), QStringLiteral("continue watching"));
}

void DetailsPageController::newEpisode()
{
    const KivorelDetailModel *r = model();
    if (!r)
        return;
    const auto place = newestEpisode(*r);
    if (!place) {
        qDebug().noquote() << "No newest episode to play";
        return;
    }
    // The place is known from the record, so the season chooser is skipped, and the episode starts
    // from "0" whatever the history says.
    spawn(fetchAndPlayOnline(place->season, place->episode, QStringLiteral("0")), QStringLiteral("new episode"));
}

void DetailsPageController::trailer()
{
    const KivorelDetailModel *r = model();
    if (!r)
        return;
    if (!r->trailer || r->trailer->empty()) {
        showError(SeenPlayHelper::noAccessText());
        return;
    }
    const auto &navigation = pages::Navigation::instance();
    // The push function can be unset, and then the click does nothing.
    if (navigation.push)
        navigation.push(QStringLiteral("/trailer"), QVariantMap{{QStringLiteral("data"), textOf(r->trailer)},
                                                                {QStringLiteral("movieName"), textOf(r->title)}});
}

// Fetches the play data behind the busy overlay and hands it to applyAndNavigate(). With
// preFetched there is neither request nor overlay, which is how runContinueWatching() avoids
// asking twice. The arguments are taken by value because they must survive the wait.
QCoro::Task<void> DetailsPageController::fetchAndPlayOnline(std::optional<int> seasonIndex,
                                                            std::optional<int> episodeIndex,
                                                            std::optional<QString> startFrom,
                                                            std::optional<OnlinePlayModel> preFetched)
{
    if (preFetched) {
        applyAndNavigate(episodeIndex, *preFetched, seasonIndex, startFrom);
        co_return;
    }
    QPointer<DetailsPageController> self(this);
    const QString postID = m_postID;
    BusyOverlay::instance().show();
    try {
        // The shared pointer keeps the notifier alive over the wait, even if the page closes or
        // the provider is invalidated meanwhile.
        const std::shared_ptr<OnlinePlayNotifier> notifier = container().read(onlinePlayProvider(postID));
        auto fetch = notifier->fetchOnlinePlayData();
        co_await std::move(fetch);
        // Dismissed before the page is tested: the overlay belongs to the whole application and
        // must go away even when the page has closed.
        BusyOverlay::instance().dismiss();
        // A reply after the page closed changes nothing.
        if (!self)
            co_return;
        const auto &state = notifier->state();
        // A failed fetch can show up in the notifier's state or as an exception; both end with the
        // same message to the user.
        if (state.hasError()) {
            qDebug().noquote() << "Error fetching online play data: " + state.errorText();
            showError(checkConnectionText());
        } else if (!state.isLoading() && state.hasValue()) {
            const OnlinePlayModel play = state.value();
            applyAndNavigate(episodeIndex, play, seasonIndex, startFrom);
        }
    } catch (const std::exception &e) {
        BusyOverlay::instance().dismiss();
        qDebug().noquote() << "Error in _fetchAndPlayOnline: " + QString::fromUtf8(e.what());
        if (self)
            showError(checkConnectionText());
    }
}

void DetailsPageController::applyAndNavigate(std::optional<int> episodeIndex, const OnlinePlayModel &play,
                                             std::optional<int> seasonIndex, const std::optional<QString> &startFrom)
{
    // The record may have been lost to an error while the play data was loading.
    if (!model())
        return;
    // A copy of the handle, so the record and its view stay at hand even if the watched state
    // changes during the navigation.
    const KivorelDetailHandle handle = m_title.state().value();
    SeenPlayHelper::applyOnlinePlayAndNavigate(handle.record, showError, play, m_postID, startFrom, seasonIndex,
                                               episodeIndex);
    // The helper rewrote the play lists in place: every holder of the view redraws.
    if (handle.view)
        handle.view->edit([](KivorelDetailModel &) {});
    // A series without a chosen season has nothing to play yet. play() passes none, so the chooser
    // opens; chooseEpisode() with season 1 and episode 3 passes 1, so it stays closed. This comes
    // after the helper because the tiles are built from the play lists it has just rewritten.
    if (handle.record->isSeries() && !seasonIndex)
        showSeasonChooser();
}

// Fetches first and picks the place afterwards, so the place rests on fresh play data and on the
// history as it is after the wait.
QCoro::Task<void> DetailsPageController::runContinueWatching()
{
    QPointer<DetailsPageController> self(this);
    const QString postID = m_postID;
    BusyOverlay::instance().show();
    try {
        const std::shared_ptr<OnlinePlayNotifier> notifier = container().read(onlinePlayProvider(postID));
        auto fetch = notifier->fetchOnlinePlayData();
        co_await std::move(fetch);
        BusyOverlay::instance().dismiss();
        if (!self || !self->model())
            co_return;
        const auto &state = notifier->state();
        if (state.hasError()) {
            qDebug().noquote() << "Error fetching online play data: " + state.errorText();
            showError(checkConnectionText());
            co_return;
        }
        if (state.isLoading() || !state.hasValue())
            co_return;
        const OnlinePlayModel play = state.value();
        if (!self->model()->isSeries()) {
            // For a title that isn't a series, the saved time is passed on as text; without an
            // entry, or with one that has no time, it starts from "0".
            const QString start = m_entry && m_entry->currentTime ? QString::fromStdString(*m_entry->currentTime)
                                                                  : QStringLiteral("0");
            auto run = fetchAndPlayOnline({}, {}, start, play);
            co_await std::move(run);
            co_return;
        }
        // A series needs season and episode as well as the time, so all three are worked out
        // together from the reply and the history entry, which may be empty.
        const ResumePlace place = resumePlace(play, m_entry);
        auto run = fetchAndPlayOnline(place.season, place.episode, place.startFrom, play);
        co_await std::move(run);
    } catch (const std::exception &e) {
        BusyOverlay::instance().dismiss();
        qDebug().noquote() << "Error in continue watching: " + QString::fromUtf8(e.what());
        if (self)
            showError(checkConnectionText());
    }
}

// ---------------------------------------------------------------- like, wishlist, comment

QString DetailsPageController::likeStatus() const
{
    const KivorelDetailModel *r = model();
    return r ? QString::fromStdString(_normalizeLikeStatus(r->likeStatus)) : QStringLiteral("none");
}

void DetailsPageController::like()
{
    // One request at a time for both buttons. runLike() sets its flag before its first wait, so a
    // quick second click is already turned away here.
    if (m_isLikeLoading || m_isDislikeLoading)
        return;
    spawn(runLike(QStringLiteral("like")), QStringLiteral("like the title"));
}

void DetailsPageController::dislike()
{
    if (m_isLikeLoading || m_isDislikeLoading)
        return;
    spawn(runLike(QStringLiteral("dislike")), QStringLiteral("dislike the title"));
}

// Sends the like or dislike and writes the reply into the shared view. The error is held back
// until the button's spinner is off, then thrown on.
QCoro::Task<void> DetailsPageController::runLike(QString action)
{
    // Asked at the click: the flag the page was built with may be stale.
    if (!signedInNow()) {
        showError(signInFirstText());
        co_return;
    }
    QPointer<DetailsPageController> self(this);
    const bool isLike = action == QLatin1String("like");
    (isLike ? m_isLikeLoading : m_isDislikeLoading) = true;
    emit likeLoadingChanged();
    // Taken before the request, so the reply reaches this title's record even if the page closes
    // in the meantime.
    const KivorelDetailHandle handle = model() ? m_title.state().value() : KivorelDetailHandle{};
    std::exception_ptr failure;
    json::MaybeAnswer answer;
    try {
        auto request = apiGet(likePath(action, m_postID));
        answer = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer && handle.record && handle.view) {
        // A reply that yields no update leaves the status and counts as they were.
        if (const auto update = _applyLikeResponse(*handle.record, answer->body, action))
            handle.view->applyLike(update->likeStatus, update->percentLike, update->likeDisCount);
    }
    if (self) {
        (isLike ? self->m_isLikeLoading : self->m_isDislikeLoading) = false;
        emit self->likeLoadingChanged();
        // likeStatus is announced by contentChanged, which rebuild() sends.
        self->rebuild();
    }
    // The HTTP core's error goes on to the handler of uncaught errors.
    if (failure)
        std::rethrow_exception(failure);
}

void DetailsPageController::toggleWishlist() { spawn(runWishlist(), QStringLiteral("wishlist")); }

// Posts the title's ID and takes the new state from the reply rather than flipping the old one.
// Without a JSON object as reply, neither the view nor the lists change.
QCoro::Task<void> DetailsPageController::runWishlist()
{
    if (!signedInNow()) {
        showError(signInFirstText());
        co_return;
    }
    QPointer<DetailsPageController> self(this);
    const KivorelDetailHandle handle = model() ? m_title.state().value() : KivorelDetailHandle{};
    BusyOverlay::instance().show();
    auto request = apiPost("addToWishList", json::Json{{"postID", m_postID.toStdString()}});
    const json::MaybeAnswer answer = co_await std::move(request);
    if (!answer || !answer->body.is_object())
        co_return;
    // The wishlist and the dashboard's counts load afresh.
    container().invalidate(wishlistProvider);
    // A failure to get the wishlist or start its refill is only logged, so the title's own flag is
    // still updated below.
    try {
        const auto wishlist = container().read(wishlistProvider(QString()));
        spawn([](std::shared_ptr<WishlistNotifier> n) -> QCoro::Task<void> { co_await n->fetchData(1); }(wishlist),
              QStringLiteral("wishlist refill"));
    } catch (const std::exception &e) {
        qDebug().noquote() << e.what();
    }
    DashboardService::refreshUserDetailProvider(container());
    const auto flag = answer->body.find("flag");
    // Only a JSON true counts as being in the list. A missing flag, the number 1 or the text
    // "true" all give "no".
    const bool in = flag != answer->body.end() && flag->is_boolean() && flag->get<bool>();
    // The view is shared, so it is updated even when this page is gone; only the rebuild needs the
    // page.
    if (handle.view)
        handle.view->setWatchlist(in ? QStringLiteral("yes") : QStringLiteral("no"));
    if (self)
        self->rebuild();
}

void DetailsPageController::_buildSendCommentModal()
{
    if (!signedInNow()) {
        showError(signInFirstText());
        return;
    }
    m_composer.openFor(QString(), QString());
}

// Before the section's first showing there is no watch, which reads as "loading". A reload that
// still holds the old list gives "data", so the questions stay visible; an error wins over a held
// list, and faq() is empty then too.
QString DetailsPageController::faqState() const
{
    if (!m_faq || (m_faq.state().isLoading() && !m_faq.state().hasValue()))
        return QStringLiteral("loading");
    return m_faq.state().hasError() ? QStringLiteral("error") : QStringLiteral("data");
}

QVariantList DetailsPageController::faq() const
{
    if (!m_faq || m_faq.state().hasError() || !m_faq.state().hasValue())
        return {};
    return faqToQml(m_faq.state().value()).toList();
}

// Closed until a click stores something. One key serves all rows, so they share the state, and it
// lasts as long as this controller.
bool DetailsPageController::faqOpen() const
{
    return m_pageStorage.value(QLatin1String(kFaqStorageKey), false).toBool();
}

void DetailsPageController::setFaqOpen(bool open)
{
    m_pageStorage.insert(QLatin1String(kFaqStorageKey), open);
    emit faqChanged();
}

// ---------------------------------------------------------------- choosers

QString DetailsPageController::chooserTitle() const
{
    const KivorelDetailModel *r = model();
    return r ? textOf(r->title) : QString();
}

// Fills the model of each open chooser and empties that of a closed one. Callers set the flags
// first and emit choosersChanged() last, so QML finds the right rows when it reacts.
void DetailsPageController::refreshTiles()
{
    const KivorelDetailModel *r = model();
    showTiles(*m_seasonTiles, r && m_seasonChooser ? kivorel::seasonTiles(r->seriesOnlinePlay, textOf(r->image))
                                                   : std::vector<SeriesTile>{});
    showTiles(*m_episodeTiles, r && m_episodeChooser ? kivorel::episodeTiles(m_episodeSeason, textOf(r->cover))
                                                     : std::vector<SeriesTile>{});
}

void DetailsPageController::showSeasonChooser()
{
    if (m_seasonChooser || !model())
        return;
    m_seasonChooser = true;
    refreshTiles();
    emit choosersChanged();
}

void DetailsPageController::hideSeasonChooser()
{
    if (!m_seasonChooser)
        return;
    m_seasonChooser = false;
    refreshTiles();
    emit choosersChanged();
}

// The season chooser may stay open beneath, so hideEpisodeChooser() leads back to it. A season
// outside the record's list is ignored.
void DetailsPageController::showEpisodeChooser(int season)
{
    const KivorelDetailModel *r = model();
    if (m_episodeChooser || !r || season < 0 || std::size_t(season) >= r->seriesOnlinePlay.size())
        return;
    m_episodeSeasonIndex = season;
    // A copy, so a later rebuild can't change the episodes under the open chooser, and
    // chooseEpisode() checks its index against the same list the tiles were made from.
    m_episodeSeason = r->seriesOnlinePlay[std::size_t(season)];
    m_episodeChooser = true;
    refreshTiles();
    emit choosersChanged();
}

void DetailsPageController::hideEpisodeChooser()
{
    if (!m_episodeChooser)
        return;
    m_episodeChooser = false;
    m_episodeSeason.clear();
    refreshTiles();
    emit choosersChanged();
}

void DetailsPageController::chooseEpisode(int episode)
{
    // The empty test must come before front(), which is undefined on an empty vector. The links of
    // the season's first record set the range: with 10 links, 9 is the last episode accepted and
    // 10 is ignored.
    if (!m_episodeChooser || m_episodeSeason.empty() || episode < 0
        || std::size_t(episode) >= m_episodeSeason.front().playLink.size())
        return;
    // Season and start are read before the choosers close, because the clear() below empties the
    // list that episodeStart() reads.
    const int season = m_episodeSeasonIndex;
    const QString start = episodeStart(m_episodeSeason, episode);
    // Both close with one redraw.
    m_episodeChooser = false;
    m_seasonChooser = false;
    m_episodeSeason.clear();
    refreshTiles();
    emit choosersChanged();
    // Passing the season keeps applyAndNavigate() from opening the season chooser again.
    spawn(fetchAndPlayOnline(season, episode, start), QStringLiteral("play an episode"));
}

} // namespace kivorel::details
