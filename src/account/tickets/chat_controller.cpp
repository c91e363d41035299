/*
 * Connects one ticket's chat view to the conversation held in messagesProvider. open starts
 * watching the notifier, and from then on its changes run sync, which copies the entries into the
 * list model if they belong to this ticket. Answers go the other way: handleChat posts the text
 * and, once the service confirms it, adds the entry to the notifier rather than to the model.
 * Before open, setting a ticket only stores its id.
 */
#include "account/tickets/chat_controller.h"

#include "account/tickets/ticket_services.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace kivorel::account {

namespace {
state::ProviderContainer &chatContainer() { return state::ProviderContainer::instance(); }
} // namespace

ChatController::ChatController(QObject *parent) : QObject(parent) { }

ChatController::~ChatController() = default;

void ChatController::setTicketID(const QString &ticketID)
{
    if (ticketID == m_ticketID)
        return;
    m_ticketID = ticketID;
    emit ticketIDChanged();
    if (m_opened) {
        // Runs before the read, so the former ticket's entries leave the view now and not when the
        // reply arrives.
        sync();
        spawn(readConversation(m_ticketID), QStringLiteral("ticket messages"));
    }
}

void ChatController::setUserID(const QString &userID)
{
    if (userID == m_userID)
        return;
    m_userID = userID;
    m_model.setUserId(userID);
    emit userIDChanged();
}

// Null until open has set the watch; sync then shows an empty list and readConversation returns at
// once.
std::shared_ptr<MessagesNotifier> ChatController::notifier() const { return m_watch ? m_watch.state() : nullptr; }

void ChatController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    // The callback captures a QPointer, so a change reported after this controller has gone does
    // nothing.
    QPointer<ChatController> self(this);
    m_watch = chatContainer().watch(messagesProvider, [self] {
        if (self)
            self->sync();
    });
    // Shows what the notifier already holds for this ticket while the read is still on its way.
    sync();
    spawn(readConversation(m_ticketID), QStringLiteral("ticket messages"));
}

void ChatController::sync()
{
    const auto n = notifier();
    // Only this ticket's entries: a failed read leaves another ticket's conversation held.
    if (n && n->shownTicketId() == m_ticketID)
        m_model.setEntries(n->state());
    else
        m_model.setEntries({});
}

// Takes the id by value: the copy in the coroutine frame stays the same if m_ticketID changes
// during the wait.
QCoro::Task<void> ChatController::readConversation(QString ticketID)
{
    // This shared pointer keeps the notifier alive across the wait, even if the controller and its
    // watch go meanwhile.
    const auto n = notifier();
    if (!n)
        co_return;
    try {
        auto read = n->getMessages(ticketID);
        co_await std::move(read);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error loading ticket messages: " + QString::fromUtf8(e.what());
    }
}

void ChatController::send(const QString &text) { spawn(handleChat(text), QStringLiteral("ticket answer")); }

QCoro::Task<void> ChatController::handleChat(QString text)
{
    QPointer<ChatController> self(this);
    // Copied before the wait, as the view may move to another ticket; the answer must be filed
    // under the one it was sent to.
    const QString ticketID = m_ticketID;
    // Built before sending, so the entry carries the device's time at the moment of sending, not
    // that of the reply.
    ChatEntry entry{QString(), m_userID, QDateTime::currentMSecsSinceEpoch(), randomString(), text};
    const std::shared_ptr<TicketServices> services = chatContainer().read(sendResponseServiceProvider);
    BusyOverlay::instance().show();
    auto send = services->sendResponse(text, ticketID);
    const KivorelChatResponseModel answer = co_await std::move(send);
    // Stored only when the service names the answer it stored.
    const bool stored = answer.message.has_value() && answer.ticket.has_value();
    if (stored) {
        // The conversation held gets it even when this view has gone meanwhile.
        chatContainer().read(messagesProvider)->addChat(ticketID, std::move(entry));
        co_return;
    }
    if (!self)
        co_return;
    SnackMixin::instance().showError(unknownErrorText());
    emit self->restoreText(text);
}

} // namespace kivorel::account
