/*
 * Loads a ticket's conversation and holds it as a list of entries. getMessages compares the wanted
 * ticket with the one being read and the one read last, sends the request, and has entriesOf turn
 * each message into an entry through chatEntryOf. A request number taken before the wait decides
 * whether the answer may still be written. addChat puts a new entry in front without a request.
 */
#include "data/repositories/tickets/message_notifier.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"
#include "data/repositories/query_encoding.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtNumeric>

#include <stdexcept>

namespace kivorel {

QString randomString()
{
    // One read of the system's generator per string, not one per value: a long
    // conversation makes one string for each of its entries. Each value is scaled as
    // bounded(255) scales it.
    quint32 values[16];
    QRandomGenerator::system()->fillRange(values);
    QByteArray bytes(16, Qt::Uninitialized);
    // The product's upper 32 bits scale the value down: 0 gives 0, 2147483648 gives 127 and
    // 4294967295 gives 254.
    for (int i = 0; i < 16; ++i)
        bytes[i] = char((quint64(values[i]) * 255) >> 32);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

ChatEntry chatEntryOf(const chat::Results &result)
{
    if (!result.date)
        throw json::ReadError("a message without \"date\"");
    ChatEntry entry;
    entry.authorName = result.user ? QString::fromStdString(*result.user) : QString();
    entry.authorId = result.userID ? QString::number(*result.userID) : QStringLiteral("null");
    // The multiplication is checked because overflow of a signed 64-bit value is undefined;
    // 1700000000 seconds become 1700000000000.
    if (qMulOverflow(qint64(*result.date), qint64(1000), &entry.createdAt))
        throw json::ReadError("a message whose \"date\" is out of range");
    entry.id = randomString();
    entry.text = result.message ? QString::fromStdString(*result.message) : QString();
    return entry;
}

std::string getTicketPath(const QString &ticketId)
{
    return "GetTicket?ticketID=" + encodeQueryValue(ticketId.toStdString()) + "&page=1&per_page=50";
}

std::optional<std::vector<ChatEntry>> MessagesNotifier::entriesOf(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        return std::nullopt;
    const KivorelChatModel chat = KivorelChatModel::fromJson(answer->body);
    std::vector<ChatEntry> entries;
    if (chat.messages && chat.messages->results) {
        entries.reserve(chat.messages->results->size());
        for (const auto &result : *chat.messages->results)
            entries.push_back(chatEntryOf(result));
    }
    return entries;
}

QCoro::Task<void> MessagesNotifier::getMessages(QString ticketId)
{
    if (m_pendingTicketId == ticketId)
        co_return;
    if (m_lastTicketId == ticketId) {
        // Held already; a read for another ticket still running must not replace it.
        if (m_pendingTicketId) {
            // The new number is taken just to outdate the running request; its answer then fails
            // the isLatest check.
            beginRequest();
            m_pendingTicketId.reset();
        }
        co_return;
    }
    const auto alive = guard();
    const quint64 request = beginRequest();
    // Set before the wait, so a second call for the same ticket returns at once instead of sending
    // another request.
    m_pendingTicketId = ticketId;
    std::optional<std::vector<ChatEntry>> entries;
    try {
        auto fetch = apiGet(getTicketPath(ticketId));
        const json::MaybeAnswer answer = co_await std::move(fetch);
        if (!alive)
            co_return;
        entries = entriesOf(answer);
    } catch (...) {
        // A superseded request must leave the pending id alone, since it now belongs to a newer
        // call.
        if (alive && isLatest(request))
            m_pendingTicketId.reset();
        throw;
    }
    if (!isLatest(request))
        co_return; // another ticket was asked for meanwhile
    m_pendingTicketId.reset();
    // The pending id is cleared by now and the last id is unchanged, so a later call can ask
    // again.
    if (!entries)
        co_return;
    m_lastTicketId = ticketId;
    m_shownTicketId = ticketId;
    setState(std::move(*entries));
}

void MessagesNotifier::addChat(const QString &ticketId, ChatEntry entry)
{
    if (ticketId != m_shownTicketId)
        return;
    std::vector<ChatEntry> next;
    next.reserve(state().size() + 1);
    next.push_back(std::move(entry));
    next.insert(next.end(), state().begin(), state().end());
    setState(std::move(next));
}

} // namespace kivorel
