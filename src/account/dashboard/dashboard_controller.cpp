/*
 * Keeps the dashboard's state from two watched providers, the user's record and the first page of
 * tickets, and runs the e-mail confirmation and the sign-out. open() starts both watches;
 * onRecord() turns each change of the record into the members that the getters read, and one
 * recordChanged signal refreshes them together. Work that waits on the network runs in spawned
 * coroutines, which hold a QPointer to the controller and test it after each await before touching
 * a member, since the page may close meanwhile.
 */
#include "account/dashboard/dashboard_controller.h"

#include "account/dashboard/email_service.h"
#include "account/dashboard/social_links.h"
#include "account/services/sign_in_session.h"
#include "core/app/velmorin_app.h"
#include "core/state/dashboard_flag.h"
#include "core/state/screens.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/ui/snack_mixin.h"
#include "core/util/formatting.h"
#include "core/util/spawn.h"
#include "data/repositories/dashboard/dashboard_service.h"
#include "data/repositories/user/user_detail_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace kivorel::account {

namespace {

// The list that is invalidated and the one that is watched must share this key, or the reload
// would miss the tickets on show.
const QString kTicketsKey = QStringLiteral("1");

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

QString countText(const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QStringLiteral("0"); }

} // namespace

// A stored string gives its bare text and any other JSON value its dump, so "42" and 42 lead to
// the same key. A read that throws counts as an absent id. The watch and the later invalidation
// both build their key here, so they name the same cache entry as long as the stored id is
// unchanged.
QString storedUserIdKey()
{
    try {
        const auto stored = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId));
        if (!stored)
            return QStringLiteral("null");
        if (stored->is_string())
            return QString::fromStdString(stored->get<std::string>());
        return QString::fromStdString(stored->dump());
    } catch (const std::exception &) {
        return QStringLiteral("null");
    }
}

DashboardController::DashboardController(QObject *parent) : QObject(parent)
{
    // Read once for the controller's life, which is what lets hasInstagram and hasTelegram be
    // constant properties.
    const SocialLinks links = SocialLinks::load();
    m_instagram = links.instagram;
    m_telegram = links.telegram;
}

DashboardController::~DashboardController() = default;

DashboardController::Status DashboardController::status() const
{
    // Failure is tested first; a refetch that is merely loading keeps the old record and so stays
    // Ready.
    if (m_failed)
        return Status::Failed;
    return m_record ? Status::Ready : Status::Loading;
}

bool DashboardController::showBanner() const
{
    // A record without a status counts as unconfirmed and shows the banner; with no record yet the
    // banner stays hidden.
    return m_record && m_record->statusEmailConfirm.value_or(std::string()) != "active";
}

bool DashboardController::subscriptionActive() const
{
    return m_record && m_record->subscriptionStatus.value_or(std::string()) == "active";
}

double DashboardController::percentage() const
{
    if (!m_record || !m_record->subscriptionPercentage)
        return 0;
    // Only this number is held to 0 to 100; the label prints the record's own value, so 120 gives
    // 100 here and "120 %" there.
    return std::clamp(double(*m_record->subscriptionPercentage), 0.0, 100.0);
}

QString DashboardController::percentageLabel() const
{
    const qint64 shown = m_record && m_record->subscriptionPercentage ? *m_record->subscriptionPercentage : 0;
    return QString::number(shown) + QStringLiteral(" %");
}

QString DashboardController::expiryDate() const
{
    // An active subscription implies a record, so m_record can be read after this test.
    if (!subscriptionActive() || !m_record->subscriptionDate)
        return {};
    return formatDate(QString::fromStdString(*m_record->subscriptionDate));
}

QString DashboardController::requestsCount() const
{
    return m_record && m_record->reqCount ? QString::number(*m_record->reqCount) : QStringLiteral("0");
}

QString DashboardController::watchlistCount() const
{
    return m_record ? countText(m_record->countWatchlist) : QStringLiteral("0");
}

QString DashboardController::transactionsCount() const
{
    return m_record ? countText(m_record->countTransactions) : QStringLiteral("0");
}

QString DashboardController::userId() const
{
    return m_record && m_record->userID ? QString::number(*m_record->userID) : QString();
}

QAbstractItemModel *DashboardController::tickets() const
{
    // The model belongs to the notifier that the watch holds; before loadInitialTickets() has set
    // the watch there is none to give.
    if (!m_ticketsWatch || !m_ticketsWatch.state())
        return nullptr;
    return &m_ticketsWatch.state()->model();
}

bool DashboardController::ticketsEmpty() const
{
    return !m_ticketsWatch || !m_ticketsWatch.state() || m_ticketsWatch.state()->state().empty();
}

void DashboardController::setSheetShown(bool shown)
{
    if (shown == m_sheetShown)
        return;
    m_sheetShown = shown;
    emit sheetShownChanged();
}

void DashboardController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    // The tickets go first, alone: a cached record shows at once, the tickets only once
    // they come, and the record is fetched afresh (a cached one dropped) once they have.
    watchRecord();
    // Noted before the tickets load: only a value that was already cached is fetched again
    // afterwards, so a first fetch is not repeated.
    m_refreshRecord = m_recordWatch.state().hasValue();
    spawn(loadInitialTickets(), QStringLiteral("dashboard tickets"));
}

void DashboardController::watchRecord()
{
    // The callback can be called after the controller has gone, so it holds a guarded pointer
    // instead of this.
    QPointer<DashboardController> self(this);
    m_recordWatch = container().watch(kivorelUserDetailDataProvider(storedUserIdKey()), [self] {
        if (self)
            self->onRecord();
    });
    // Takes in the state the watch already has, so a cached record shows without waiting for a
    // change.
    onRecord();
}

// An error drops the record and stops the countdown, a value replaces the record, and loading
// keeps what is on show.
void DashboardController::onRecord()
{
    const auto &value = m_recordWatch.state();
    if (value.hasError()) {
        qDebug().noquote() << "User detail failed:" << value.errorText();
        m_failed = true;
        m_record.reset();
        m_countdown.stop();
        emit recordChanged();
        return;
    }
    if (!value.hasValue()) {
        // Loading after a failure: the record was dropped then, so clearing the flag brings the
        // page back to Loading.
        if (m_failed) {
            m_failed = false;
            emit recordChanged();
        }
        return;
    }
    m_failed = false;
    m_record = value.value();
    if (subscriptionActive()) {
        // Missing parts count as zero; if all are missing, the end is now and the countdown shows
        // zeros without a timer.
        const UserExpirationTime left = m_record->userExpirationTime.value_or(UserExpirationTime{});
        m_countdown.start(left.d.value_or(0), left.h.value_or(0), left.m.value_or(0), left.s.value_or(0));
    } else {
        m_countdown.stop();
    }
    emit recordChanged();
}

// Watches a renewed ticket list, loads its first page, then refreshes a record that came from the
// cache. The order matters: the refresh waits for the tickets to finish.
QCoro::Task<void> DashboardController::loadInitialTickets()
{
    QPointer<DashboardController> self(this);
    auto &c = container();
    c.invalidate(ticketsProvider(kTicketsKey));
    m_ticketsWatch = c.watch(ticketsProvider(kTicketsKey), [self] {
        if (self)
            emit self->ticketsChanged();
    });
    emit ticketsChanged();
    // Held here: the notifier outlives this page while its first page loads.
    const std::shared_ptr<TicketsNotifier> notifier = m_ticketsWatch.state();
    try {
        auto fetch = notifier->fetchTickets(1);
        co_await std::move(fetch);
    } catch (const std::exception &e) {
        // A failed load is only logged, so the refresh of the record below still takes place.
        qDebug().noquote() << "Error loading initial tickets: " + QString::fromUtf8(e.what());
    }
    if (self && self->m_refreshRecord)
        DashboardService::refreshUserDetailProvider();
}

void DashboardController::confirmEmail()
{
    spawn(sendConfirmationEmail(userId()), QStringLiteral("e-mail confirmation"));
}

// Opens the code sheet when the service reports the e-mail sent, else shows an error. An exception
// from the request skips both and passes to the caller.
QCoro::Task<void> DashboardController::sendConfirmationEmail(QString userId)
{
    QPointer<DashboardController> self(this);
    auto send = EmailService().sendConfirmationEmail(userId);
    const bool sent = co_await std::move(send);
    if (!self)
        co_return;
    if (sent)
        emit self->openSheet();
    else
        SnackMixin::instance().showError(sendFailedText());
}

void DashboardController::submitCode(const QString &code)
{
    // A code with fewer than six characters sends nothing and shows no message.
    if (code.size() < kCodeLength)
        return;
    spawn(verifyConfirmationCode(userId(), code), QStringLiteral("e-mail code"));
}

QCoro::Task<void> DashboardController::verifyConfirmationCode(QString userId, QString code)
{
    QPointer<DashboardController> self(this);
    auto verify = EmailService().verifyConfirmationCode(code, userId);
    const bool verified = co_await std::move(verify);
    if (!self || !self->m_sheetShown)
        co_return;
    if (!verified) {
        SnackMixin::instance().showError(verifyFailedText());
        co_return;
    }
    SnackMixin::instance().showSuccess(verifiedText());
    // Watched here, so the record is fetched again at once; the sheet does not wait.
    container().invalidate(kivorelUserDetailDataProvider(storedUserIdKey()));
    emit self->closeSheet();
}

void DashboardController::push(const QString &route, const QVariantMap &arguments)
{
    container().read(screensProvider)->addScreen(ScreenSpec::route(route, arguments), false);
}

void DashboardController::openRequests() { push(QStringLiteral("/request-movies")); }
void DashboardController::openPublicLists() { push(QStringLiteral("/public-watchlist")); }
void DashboardController::openNewTicket() { push(QStringLiteral("/tickets")); }

void DashboardController::openTransactions()
{
    // The transactions page needs a session, so without a stored token the sign-in page opens
    // instead.
    if (JwtTokenHelper().existJwtToken())
        push(QStringLiteral("TransactionsPage"));
    else
        push(QStringLiteral("SignInUpPage"));
}

void DashboardController::openTicket(const QString &ticketId)
{
    push(QStringLiteral("/tickets"), {{QStringLiteral("initialTicketID"), ticketId}});
}

void DashboardController::openInstagram()
{
    if (!m_instagram.isEmpty())
        launch(m_instagram);
}

void DashboardController::openTelegram()
{
    if (!m_telegram.isEmpty())
        launch(m_telegram);
}

void DashboardController::logout() { spawn(handleLogout(), QStringLiteral("logout")); }

// Hides the dashboard, ends the session on the device and restarts the app. The flag that blocks a
// second press is released only when the session could not be cleared, so that the user can try
// again.
QCoro::Task<void> DashboardController::handleLogout()
{
    if (m_loggingOut)
        co_return; // a second press restarts nothing more
    m_loggingOut = true;
    QPointer<DashboardController> self(this);
    container().read(showDashboardWidgetProvider)->set(false);
    auto end = endSessionOnDevice();
    const bool ended = co_await std::move(end);
    if (!ended) {
        if (self)
            self->m_loggingOut = false;
        qDebug().noquote() << "Logout stopped: the session could not be cleared";
        co_return;
    }
    // Reset even if the controller has gone, as this flag lives outside it; the restart happens
    // only while the controller still exists.
    seenMoviesLoaded = false;
    if (self)
        VelmorinApp::restart();
}

} // namespace kivorel::account
