/*
 * Loads the ticket list page by page and shows the selected ticket's conversation beside it.
 * open() reads the stored user and starts loadInitialTickets(), which renews the list, fetches its
 * first page and passes one row to showConversation(); select() reaches the same step later. The
 * selection and the chat loading flag live in shared providers, and watches on them raise this
 * object's signals. m_currentPage belongs to the list now watched and goes back to 1 when that
 * list is replaced.
 */
#include "account/tickets/tickets_controller.h"

#include "core/storage/local_storage_core.h"
#include "core/util/spawn.h"

#include <QDebug>
#include <QPointer>

namespace kivorel::account {

namespace {

// The same key is used when a new ticket reloads the list; with different keys this page would not
// see those rows.
const QString kTicketsKey = QStringLiteral("1");

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

QString idOf(const KivorelTicketsModel &ticket) { return ticket.id ? QString::fromStdString(*ticket.id) : QString(); }

} // namespace

// Only the selection and the chat flag are watched from the start. The ticket list is watched from
// watchTickets() on, so the getters have to cope with its absence until then.
TicketsController::TicketsController(QObject *parent) : QObject(parent)
{
    QPointer<TicketsController> self(this);
    auto &c = container();
    m_selectedWatch = c.watch(selectedTicketProvider.provider(), [self] {
        if (self)
            emit self->selectionChanged();
    });
    m_chatLoadingWatch = c.watch(chatLoadingProvider.provider(), [self] {
        if (self)
            emit self->chatLoadingChanged();
    });
}

TicketsController::~TicketsController() = default;

void TicketsController::setInitialTicketID(const QString &id)
{
    if (id == m_initialTicketID)
        return;
    m_initialTicketID = id;
    emit initialTicketIDChanged();
}

// Null until watchTickets() has run; tickets() then gives no model and count() gives 0.
std::shared_ptr<TicketsNotifier> TicketsController::notifier() const
{
    return m_ticketsWatch ? m_ticketsWatch.state() : nullptr;
}

std::shared_ptr<MessagesNotifier> TicketsController::messages() const { return container().read(messagesProvider); }

QAbstractItemModel *TicketsController::tickets() const
{
    const auto n = notifier();
    return n ? &n->model() : nullptr;
}

int TicketsController::count() const
{
    const auto n = notifier();
    return n ? int(n->state().size()) : 0;
}

bool TicketsController::chatLoading() const { return m_chatLoadingWatch.state()->state(); }

// The watch yields the shared notifier, and the second state() yields the value inside it.
std::optional<KivorelTicketsModel> TicketsController::selected() const { return m_selectedWatch.state()->state(); }

QString TicketsController::selectedId() const
{
    const auto s = selected();
    return s ? idOf(*s) : QString();
}

QString TicketsController::selectedDepartName() const
{
    const auto s = selected();
    return s && s->departName ? QString::fromStdString(*s->departName) : QString();
}

bool TicketsController::selectedDepartKnown() const
{
    const auto s = selected();
    return s && s->departName.has_value();
}

bool TicketsController::canAnswer(const KivorelTicketsModel &ticket)
{
    // A ticket without a status can be answered; one with status 4 can't.
    return !ticket.status || ticket.status->toDouble() != kClosedStatus;
}

bool TicketsController::canSendMessage() const
{
    const auto s = selected();
    return s && canAnswer(*s);
}

QColor TicketsController::statusColor(const QString &statusCode)
{
    if (statusCode == QLatin1String("u-answer"))
        return QColor::fromRgba(0xFFE98308);
    if (statusCode == QLatin1String("answer"))
        return QColor::fromRgba(0xFF25AC2C);
    // Any other code, an empty one included, gets white at 70 percent opacity.
    return QColor::fromRgbF(1, 1, 1, 0.7);
}

void TicketsController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void TicketsController::setLoadingMore(bool loadingMore)
{
    if (loadingMore == m_loadingMore)
        return;
    m_loadingMore = loadingMore;
    emit loadingMoreChanged();
}

// Emits nothing itself: chatLoadingChanged comes from the watch set up in the constructor.
void TicketsController::setChatLoading(bool loading) { container().read(chatLoadingProvider.provider())->set(loading); }

// A missing value, one that is not an integer, or a failed read all leave the user unknown.
// userChanged is emitted only when the result differs from the id held.
void TicketsController::loadUserID()
{
    std::optional<qint64> id;
    try {
        const auto stored = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId));
        if (stored && stored->is_number_integer())
            id = stored->get<qint64>();
    } catch (const std::exception &) {
    }
    if (id != m_userID) {
        m_userID = id;
        emit userChanged();
    }
}

void TicketsController::watchTickets()
{
    QPointer<TicketsController> self(this);
    // Assigned before syncTickets() is called, because that reads the list through this watch.
    m_ticketsWatch = container().watch(ticketsProvider(kTicketsKey), [self] {
        if (self)
            self->syncTickets();
    });
    syncTickets();
}

void TicketsController::syncTickets()
{
    const auto current = notifier();
    // Notifiers are compared by address. m_shown keeps the previous one alive, so a new one can't
    // reuse its address. With pages 1 to 3 loaded, a call for the same notifier keeps 3, while a
    // new notifier sets 1 and the next scroll asks for page 2.
    if (current != m_shown) {
        // A fresh list (a new ticket reloads it from page 1): paging starts again.
        m_shown = current;
        m_currentPage = 1;
    }
    emit ticketsChanged();
}

void TicketsController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    loadUserID();
    spawn(loadInitialTickets(), QStringLiteral("tickets page"));
}

// m_loading stays true until the chosen conversation has been read as well, which holds back
// loadMoreTickets() during the whole first load.
QCoro::Task<void> TicketsController::loadInitialTickets()
{
    QPointer<TicketsController> self(this);
    setLoading(true);
    try {
        // Dropping the old list before watching makes the watch pick up a fresh notifier, which
        // also puts m_currentPage at 1 for the fetch below.
        container().invalidate(ticketsProvider(kTicketsKey));
        watchTickets();
        const std::shared_ptr<TicketsNotifier> n = notifier();
        auto fetch = n->fetchTickets(m_currentPage);
        co_await std::move(fetch);
        if (!self)
            co_return;
        // A copy, because `chosen` points into it and the notifier's own rows may change later.
        const std::vector<KivorelTicketsModel> rows = n->state();
        if (!rows.empty()) {
            // The newly loaded page's first row is the fallback: if the initial id is empty or not
            // among these rows, that one is shown.
            const KivorelTicketsModel *chosen = &rows.front();
            if (!m_initialTicketID.isEmpty()) {
                for (const auto &row : rows) {
                    if (idOf(row) == m_initialTicketID) {
                        chosen = &row;
                        break;
                    }
                }
            }
            auto show = showConversation(*chosen, true);
            co_await std::move(show);
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error loading initial tickets: " + QString::fromUtf8(e.what());
        if (self)
            self->setChatLoading(false);
    }
    if (self)
        self->setLoading(false);
}

void TicketsController::select(const QString &ticketId)
{
    spawn(selectTicket(ticketId), QStringLiteral("select a ticket"));
}

QCoro::Task<void> TicketsController::selectTicket(QString ticketId)
{
    // Both tests are needed: selectedId() is empty with no selection and also for a selected
    // ticket without an id.
    if (hasSelection() && selectedId() == ticketId)
        co_return;
    const auto n = notifier();
    if (!n)
        co_return;
    // The row is copied out of the list, so later changes to the list don't affect it. An id that
    // is not among the loaded rows is ignored.
    std::optional<KivorelTicketsModel> row;
    for (const auto &r : n->state()) {
        if (idOf(r) == ticketId) {
            row = r;
            break;
        }
    }
    if (!row)
        co_return;
    QPointer<TicketsController> self(this);
    try {
        auto show = showConversation(*row, false);
        co_await std::move(show);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error loading ticket messages: " + QString::fromUtf8(e.what());
        if (self)
            self->setChatLoading(false);
    }
}

QCoro::Task<void> TicketsController::showConversation(KivorelTicketsModel row, bool readAgain)
{
    QPointer<TicketsController> self(this);
    // Numbers this request. If ticket A takes 1 and B takes 2 before A's answer arrives, A finds 1
    // against 2 and leaves the overlay up for B.
    const quint64 selection = ++m_selection;
    setChatLoading(true);
    container().read(selectedTicketProvider.provider())->set(row);
    const std::shared_ptr<MessagesNotifier> m = messages();
    // Opening the page shows staff answers that came since the conversation was read.
    if (readAgain)
        m->forgetLast();
    auto read = m->getMessages(idOf(row));
    co_await std::move(read);
    if (self && selection == self->m_selection)
        self->setChatLoading(false);
}

void TicketsController::nearEnd(double remaining)
{
    // Exactly 100 pixels left still asks for more; 101 does not.
    if (remaining > kNearEndPx)
        return;
    spawn(loadMoreTickets(), QStringLiteral("more tickets"));
}

QCoro::Task<void> TicketsController::loadMoreTickets()
{
    // The scroll trigger can fire many times near the end; while one page is on its way, further
    // calls stop here.
    if (m_loadingMore || m_loading || empty())
        co_return;
    const std::shared_ptr<TicketsNotifier> n = notifier();
    if (!n)
        co_return;
    QPointer<TicketsController> self(this);
    setLoadingMore(true);
    // Raised before the request: after page 1 the first call asks for page 2. The local pointer
    // keeps this notifier alive through the wait even if the list is replaced.
    ++m_currentPage;
    auto fetch = n->fetchTickets(m_currentPage);
    co_await std::move(fetch);
    if (self)
        self->setLoadingMore(false);
}

} // namespace kivorel::account
