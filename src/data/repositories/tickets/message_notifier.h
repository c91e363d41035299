#pragma once

#include "core/json/api_answer.h"
#include "core/state/state_notifier.h"
#include "data/models/kivorel_chat_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// One text entry of a ticket's conversation as the chat view shows it.
struct ChatEntry {
    QString authorName;
    QString authorId; // the author's account id in decimal, "null" when it had none
    qint64 createdAt = 0; // milliseconds since the epoch
    QString id; // tells entries apart in the list only
    QString text;
    friend bool operator==(const ChatEntry &, const ChatEntry &) = default;
};

// 16 values of 0..254 from the system's secure generator, URL-safe Base64 with padding:
// 24 characters ending in "==".
QString randomString();

// The entry of one message: "date" seconds become milliseconds; a message without a
// "date" throws.
ChatEntry chatEntryOf(const chat::Results &result);

// "GetTicket?ticketID=<id, percent-encoded>&page=1&per_page=50".
std::string getTicketPath(const QString &ticketId);

// The conversation of the ticket shown last, newest entry first.
class MessagesNotifier : public state::StateNotifier<std::vector<ChatEntry>> {
public:
    // The ticket whose conversation was read last and well; a ticket is remembered only
    // after a good read, so a failed load is tried again.
    const std::optional<QString> &lastTicketId() const { return m_lastTicketId; }
    // The ticket whose entries the state holds (empty before the first read).
    const QString &shownTicketId() const { return m_shownTicketId; }

    // Reads the ticket's conversation unless it is the one held or the one being read.
    // Only the newest call writes: an answer for a ticket asked before another one (or
    // before the held one was asked for again) is dropped. A broken answer (not an object, a wrong field, a message
    // without a date) throws and leaves the state as it was; no answer leaves it quietly.
    QCoro::Task<void> getMessages(QString ticketId);

    // An answer the user sent, at the newest end of the ticket's conversation when that
    // is the one held.
    void addChat(const QString &ticketId, ChatEntry entry);

    // The next getMessages for the ticket held reads it again (its entries stay shown).
    void forgetLast() { m_lastTicketId.reset(); }

    // The entries of a "GetTicket" answer, or nothing when the body is not an object.
    static std::optional<std::vector<ChatEntry>> entriesOf(const json::MaybeAnswer &answer);

private:
    std::optional<QString> m_lastTicketId;
    std::optional<QString> m_pendingTicketId;
    QString m_shownTicketId;
};

} // namespace kivorel
