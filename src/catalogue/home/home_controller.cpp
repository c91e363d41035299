#include "home/home_controller.h"

#include "cards/poster_item.h"
#include "json/fetch_error.h"
#include "repositories/api_call.h"
#include "repositories/details/detail_fetch.h"
#include "repositories/watchlist/seen_play_helper.h"
#include "state/screens.h"
#include "storage/jwt_token_helper.h"
#include "ui/busy_overlay.h"
#include "ui/snack_mixin.h"
#include "util/spawn.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>

// Off unless enabled: QT_LOGGING_RULES="kivorel.catalogue.home.debug=true"
Q_LOGGING_CATEGORY(lcHome, "kivorel.catalogue.home", QtInfoMsg)

namespace kivorel::catalogue {

namespace {

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

QString kindName(home::SectionKind kind)
{
    switch (kind) {
    case home::SectionKind::Row: return QStringLiteral("row");
    case home::SectionKind::History: return QStringLiteral("history");
    case home::SectionKind::Slider: return QStringLiteral("slider");
    case home::SectionKind::UpdatedSeries: return QStringLiteral("updatedSeries");
    case home::SectionKind::NewMovies: return QStringLiteral("newMovies");
    }
    return {};
}

void push(const QString &route, const QVariantMap &arguments = {})
{
    container().read(screensProvider)->addScreen(ScreenSpec::route(route, arguments), false);
}

bool signedIn() { return JwtTokenHelper().existJwtToken(); }

} // namespace

HistoryCard HistoryCard::from(const seen::Result &entry)
{
    const auto qs = [](const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); };
    HistoryCard card;
    card.postID = qs(entry.postID);
    card.title = qs(entry.title);
    card.release = qs(entry.release);
    card.image = qs(entry.image);
    card.seasonLine = home::historySeasonLine(entry);
    const auto left = home::remainingOf(entry.currentTime, entry.duration);
    card.minutesLeft = left.minutes;
    card.remainingText = home::remainingText(left.minutes);
    card.ring = left.ring;
    return card;
}

HomeController::HomeController(QObject *parent)
    : QObject(parent), m_history(new RecordListModel<HistoryCard>(this))
{
    QPointer<HomeController> self(this);
    m_splash = container().watch(kivorelSplashDataProvider, [self] {
        if (self)
            self->rebuild();
    });
    m_seen = container().watch(seenProvider, [self] {
        if (self)
            self->syncHistory();
    });
    rebuild();
    syncHistory();
    // After the first frame, as the page's first turn of the event loop ends.
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            spawn(self->loadInitial(), QStringLiteral("watch history"));
    }, Qt::QueuedConnection);
}

HomeController::~HomeController() = default;

bool HomeController::loading() const { return m_splash.state().isLoading() && !m_splash.state().hasValue(); }
bool HomeController::failed() const { return m_splash.state().hasError(); }
bool HomeController::ready() const { return !failed() && m_splash.state().hasValue(); }

void HomeController::rebuild()
{
    m_sections.clear();
    m_sectionMaps.clear();
    if (ready()) {
        const KivorelSplashModel &payload = m_splash.state().value();
        m_sections = home::homeSections(payload);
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
    std::vector<seen::Result> next = notifier ? notifier->state().results : std::vector<seen::Result>{};
    const int before = m_history->count();
    // One entry gone (a delete): remove its row alone so the other cards stay.
    if (next.size() + 1 == m_entries.size()) {
        std::size_t at = 0;
        while (at < next.size() && next[at] == m_entries[at])
            ++at;
        if (std::equal(next.begin() + at, next.end(), m_entries.begin() + at + 1)) {
            m_entries = std::move(next);
            m_history->remove(int(at));
            emit historyChanged();
            return;
        }
    }
    if (next == m_entries)
        return;
    m_entries = std::move(next);
    std::vector<HistoryCard> cards;
    cards.reserve(m_entries.size());
    for (const auto &e : m_entries)
        cards.push_back(HistoryCard::from(e));
    m_history->clear();
    m_history->append(std::move(cards));
    if (before != m_history->count() || before > 0)
        emit historyChanged();
}

void HomeController::setHoveredCard(int index)
{
    if (m_hovered == index)
        return;
    m_hovered = index;
    emit hoveredCardChanged();
}

void HomeController::more(int section)
{
    if (section < 0 || section >= int(m_sections.size()) || m_sections[std::size_t(section)].kind == home::SectionKind::History)
        return;
    const home::Section &s = m_sections[std::size_t(section)];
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
    if (seenMoviesLoaded) {
        qCDebug(lcHome) << "Seen movies already loaded. Skipping fetch.";
        co_return;
    }
    try {
        container().invalidate(seenProvider);
        const std::shared_ptr<SeenNotifier> notifier = container().read(seenProvider);
        auto load = notifier->fetchData(1);
        co_await std::move(load);
        seenMoviesLoaded = true;
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error loading initial seen movies: " + QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> HomeController::goToMovieOrSeries(seen::Result entry)
{
    QPointer<HomeController> self(this);
    const QString postID = entry.postID ? QString::fromStdString(*entry.postID) : QString();
    BusyOverlay::instance().show();
    json::MaybeAnswer answer;
    try {
        auto request = apiGet(kivorelDetailPath(postID.toStdString()));
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        // The HTTP core has shown what it shows for its own errors.
        qDebug().noquote() << "Resume failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    if (!self)
        co_return;
    KivorelDetailRef title;
    if (answer && answer->body.is_object()) {
        try {
            title = kivorelDetailFromAnswer(std::move(answer));
        } catch (const std::exception &e) {
            qDebug().noquote() << "Title record refused: " + QString::fromUtf8(e.what());
        }
    }
    if (!title) {
        BusyOverlay::instance().dismiss();
        SnackMixin::instance().showError(unknownErrorText());
        co_return;
    }
    emit CardNavigator::instance().openDetails(postID, signedIn());
    auto resume = SeenPlayHelper::continueWatchFromSeen(
        title, std::move(entry), [](const QString &message) { SnackMixin::instance().showError(message); }, this);
    co_await std::move(resume);
}

QCoro::Task<void> HomeController::removeEntry(QString postID, int index)
{
    QPointer<HomeController> self(this);
    BusyOverlay::instance().show();
    json::MaybeAnswer answer;
    try {
        auto request = apiPost("removeFromViewList", {{"postID", postID.toStdString()}});
        answer = co_await std::move(request);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Delete from history failed: " + QString::fromUtf8(e.what());
        co_return;
    }
    if (!self)
        co_return;
    if (!answer || !answer->body.is_object()) {
        SnackMixin::instance().showError(unknownErrorText());
        co_return;
    }
    const auto &body = answer->body;
    const auto status = body.find("status");
    if (status != body.end() && status->is_boolean() && status->get<bool>()) {
        // The entry of that post id, wherever the list has moved it since the card was drawn.
        Q_UNUSED(index);
        if (const auto &notifier = m_seen.state())
            notifier->removeByPostId(postID);
        co_return;
    }
    const auto message = body.find("message");
    SnackMixin::instance().showError(message != body.end() && message->is_string()
                                         ? QString::fromStdString(message->get<std::string>())
                                         : SnackMixin::unexpectedErrorText());
}

} // namespace kivorel::catalogue
