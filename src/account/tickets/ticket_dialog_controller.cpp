/*
 * Loads the departments for a new ticket, keeps the chosen one, and sends the ticket through the
 * ticket service. open() starts a watch whose callback runs syncDepartments(), which turns the
 * provider's state into labels, values and a first choice. submit() then starts submitTicket(),
 * which checks the texts, waits for the answer and, on success, reloads the ticket lists before it
 * emits submitted().
 */
#include "account/tickets/ticket_dialog_controller.h"

#include "account/tickets/ticket_services.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/tickets/tickets_provider.h"

#include <QPointer>

#include <algorithm>

namespace kivorel::account {

namespace {
state::ProviderContainer &dialogContainer() { return state::ProviderContainer::instance(); }
} // namespace

TicketDialogController::TicketDialogController(QObject *parent) : QObject(parent) { }

TicketDialogController::~TicketDialogController() = default;

void TicketDialogController::open()
{
    if (m_shown)
        return;
    // Set before syncDepartments() runs, since that picks a first department only while the dialog
    // is shown.
    m_shown = true;
    QPointer<TicketDialogController> self(this);
    m_watch = dialogContainer().watch(kivorelDepartmentDataProvider, [self] {
        if (self)
            self->syncDepartments();
    });
    syncDepartments();
}

void TicketDialogController::close() { m_shown = false; }

// Labels and values are filled in step, so one index serves both; a missing label becomes an empty
// text and a missing value "0". An empty list counts as Absent, like an error.
void TicketDialogController::syncDepartments()
{
    const auto &value = m_watch.state();
    QStringList labels;
    QStringList values;
    DepartmentsState next = DepartmentsState::Loading;
    if (value.hasError()) {
        next = DepartmentsState::Absent;
    } else if (value.hasValue()) {
        for (const auto &d : value.value()) {
            labels << (d.label ? QString::fromStdString(*d.label) : QString());
            values << (d.value ? QString::number(*d.value) : QStringLiteral("0"));
        }
        next = labels.isEmpty() ? DepartmentsState::Absent : DepartmentsState::Ready;
    }
    m_departmentsState = next;
    m_labels = labels;
    m_values = values;
    emit departmentsChanged();
    // "0" doubles as the mark for nothing chosen, so a later sync keeps a real choice.
    if (m_shown && m_selectedDepartment == QLatin1String("0") && !m_values.isEmpty()) {
        m_selectedDepartment = m_values.front();
        emit selectionChanged();
    }
}

void TicketDialogController::chooseDepartment(int index)
{
    if (index < 0 || index >= m_values.size())
        return;
    m_selectedIndex = index;
    m_selectedDepartment = m_values[index];
    emit selectionChanged();
}

double TicketDialogController::segmentWidth(double available, int count)
{
    if (count <= 0)
        return kMinSegment;
    // In a room of 600, 3 departments get 200 each, 1 is held to 280, and 10 would get 60 but are
    // raised to 72, wider together than the room.
    return std::clamp(available / double(count), kMinSegment, kMaxSegment);
}

void TicketDialogController::setSubmitting(bool submitting)
{
    if (submitting == m_submitting)
        return;
    m_submitting = submitting;
    emit submittingChanged();
}

void TicketDialogController::submit(const QString &title, const QString &description)
{
    spawn(submitTicket(title, description), QStringLiteral("new ticket"));
}

QCoro::Task<void> TicketDialogController::submitTicket(QString title, QString description)
{
    if (m_submitting)
        co_return;
    const QString t = title.trimmed();
    const QString d = description.trimmed();
    // Lengths are counted after trimming: "  ab " has 2 characters and is refused without a
    // request.
    if (t.size() < kMinLength || d.size() < kMinLength) {
        SnackMixin::instance().showError(checkFieldsText());
        co_return;
    }
    // Becomes null if the controller is destroyed during the wait, so it is tested before members
    // are used again.
    QPointer<TicketDialogController> self(this);
    setSubmitting(true);
    BusyOverlay::instance().show();
    const std::shared_ptr<TicketServices> services = dialogContainer().read(sendTicketServiceProvider);
    auto send = services->sendTicket(d, m_selectedDepartment, t);
    const KivorelTicketResponseModel answer = co_await std::move(send);
    if (!self || !self->m_shown)
        co_return;
    BusyOverlay::instance().dismiss();
    setSubmitting(false);
    // Opened only when the service names the ticket; a message alone is a refusal.
    if (answer.message && !answer.message->empty() && answer.ticket) {
        SnackMixin::instance().showSuccess(QString::fromStdString(*answer.message));
        reloadTickets();
        emit submitted();
        co_return;
    }
    SnackMixin::instance().showError(answer.message ? QString::fromStdString(*answer.message) : checkFieldsText());
}

void TicketDialogController::reloadTickets()
{
    auto &c = dialogContainer();
    c.invalidate(ticketsProvider);
    // The key has to equal the one the tickets page watches, or the fetched page lands in another
    // list.
    const std::shared_ptr<TicketsNotifier> fresh = c.read(ticketsProvider(QStringLiteral("1")));
    spawn(fresh->fetchTickets(1), QStringLiteral("tickets reload"));
}

} // namespace kivorel::account
