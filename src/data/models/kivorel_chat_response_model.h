/*
 * Reads what comes back after a message is sent in a ticket: KivorelChatResponseModel holds an
 * optional Ticket and a text of its own. Neither record is written back to JSON.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>

// The answer to an answer sent in a ticket.
namespace kivorel::chat_response {

// The answer just stored.
#define KIVOREL_CHAT_RESPONSE_TICKET_FIELDS(F, C)                                                                      \
    F(std::optional<std::string>, QString, message, "message", opt)                                                    \
    F(std::optional<json::Number>, QString, userID, "userID", opt)                                                     \
    F(std::optional<std::string>, QString, date, "date", opt)

// date is kept as text and is not parsed here, so it cannot be used directly as the seconds that
// chat::Results holds.
struct Ticket {
    KIVOREL_RECORD_MEMBERS(KIVOREL_CHAT_RESPONSE_TICKET_FIELDS)
    static Ticket fromJson(const json::Json &j);
};

} // namespace kivorel::chat_response

namespace kivorel {

// There are two texts named message, one at each level.
// {"ticket":{"message":"Hi"},"message":"Sent"} gives "Hi" in ticket->message and "Sent" in
// message; either can be missing without the other.
#define KIVOREL_CHAT_RESPONSE_FIELDS(F, C)                                                                             \
    F(std::optional<chat_response::Ticket>, QVariant, ticket, "ticket", opt)                                           \
    F(std::optional<std::string>, QString, message, "message", opt)

struct KivorelChatResponseModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_CHAT_RESPONSE_FIELDS)
    static KivorelChatResponseModel fromJson(const json::Json &j);
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::chat_response::Ticket, KIVOREL_CHAT_RESPONSE_TICKET_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::KivorelChatResponseModel, KIVOREL_CHAT_RESPONSE_FIELDS)
