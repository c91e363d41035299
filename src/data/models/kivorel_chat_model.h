/*
 * Reads a ticket from JSON in layers: KivorelChatModel holds the header and one page of messages,
 * Messages holds the rows, and Results is one row. A fault in a row fails the read of the whole
 * ticket. The records are for reading only, and none declares toJson.
 */
#pragma once

#include "core/json/record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One ticket with its messages: the answer of GET "GetTicket".
namespace kivorel::chat {

// The ticket's header.
#define KIVOREL_CHAT_DATA_FIELDS(F, C)                                                                                 \
    F(std::optional<std::string>, QString, id, "ID", opt)                                                              \
    F(std::optional<std::int64_t>, QVariant, status, "status", opt)                                                    \
    F(std::optional<std::int64_t>, QVariant, date, "date", opt)                                                        \
    F(std::optional<std::string>, QString, depart, "depart", opt)                                                      \
    F(std::optional<std::string>, QString, departName, "depart_name", opt)

// id is text while status and date are whole numbers, and its key is "ID" in capitals.
struct Data {
    KIVOREL_RECORD_MEMBERS(KIVOREL_CHAT_DATA_FIELDS)
    static Data fromJson(const json::Json &j);
};

// One message; "date" is seconds since the epoch.
#define KIVOREL_CHAT_RESULTS_FIELDS(F, C)                                                                              \
    F(std::optional<std::string>, QString, message, "message", opt)                                                    \
    F(std::optional<std::int64_t>, QVariant, userID, "userID", opt)                                                    \
    F(std::optional<std::string>, QString, user, "user", opt)                                                          \
    F(std::optional<std::int64_t>, QVariant, date, "date", opt)

// userID and date are whole numbers here, but chat_response::Ticket has a json::Number and a text
// for them. An answer just sent must be converted before it can join these rows.
struct Results {
    KIVOREL_RECORD_MEMBERS(KIVOREL_CHAT_RESULTS_FIELDS)
    static Results fromJson(const json::Json &j);
};

// One page of messages.
#define KIVOREL_CHAT_MESSAGES_FIELDS(F, C)                                                                             \
    F(std::optional<std::int64_t>, QVariant, totalpage, "totalpage", opt)                                              \
    F(std::optional<std::vector<Results>>, QVariantList, results, "results", optRows)

// Absence is possible at two levels, the messages part and its results, and both need a test.
// totalpage has no fallback value, so check it before comparing a page number with it.
struct Messages {
    KIVOREL_RECORD_MEMBERS(KIVOREL_CHAT_MESSAGES_FIELDS)
    static Messages fromJson(const json::Json &j);
};

} // namespace kivorel::chat

namespace kivorel {

// Both parts are optional, so an answer of {} is read without error and leaves both empty. A
// successful read alone does not show that a ticket came back.
#define KIVOREL_CHAT_FIELDS(F, C)                                                                                      \
    F(std::optional<chat::Data>, QVariant, data, "data", opt)                                                          \
    F(std::optional<chat::Messages>, QVariant, messages, "messages", opt)

struct KivorelChatModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_CHAT_FIELDS)
    static KivorelChatModel fromJson(const json::Json &j);
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::chat::Data, KIVOREL_CHAT_DATA_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::chat::Results, KIVOREL_CHAT_RESULTS_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::chat::Messages, KIVOREL_CHAT_MESSAGES_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::KivorelChatModel, KIVOREL_CHAT_FIELDS)
