/*
 * Declares one ticket-list row and its nested state label. Both are built from field lists that
 * tie a member to its stored type, Qt type, JSON key and reader. Each list is used twice, inside
 * the struct and again at the end, so one edit reaches both places. ticket_response::Ticket takes
 * the same row keys through tolerant readers, while the row here uses plain opt for them.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>

namespace kivorel {

// The state label of a ticket-list row.
#define KIVOREL_STATUS_TEXT_FIELDS(F, C)                                                                               \
    F(std::optional<std::string>, QString, text, "text", opt)                                                          \
    F(std::optional<std::string>, QString, statusCode, "status_code", opt)

// The two texts are optional independently of each other, so a label can carry text without a
// code.
struct StatusText {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_STATUS_TEXT_FIELDS)
public:
    static StatusText fromJson(const json::Json &j);
};

// One row of GET "Tickets". "status" is a JSON number only: "4" as text fails the read.
#define KIVOREL_TICKETS_FIELDS(F, C)                                                                                   \
    F(std::optional<std::string>, QString, id, "ID", opt)                                                              \
    F(std::optional<std::string>, QString, title, "title", opt)                                                        \
    F(std::optional<json::Number>, QString, status, "status", opt)                                                     \
    F(std::optional<std::string>, QString, date, "date", opt)                                                          \
    F(std::optional<StatusText>, QVariant, statusText, "status_text", opt)                                             \
    F(std::optional<std::string>, QString, depart, "depart", opt)                                                      \
    F(std::optional<std::string>, QString, departName, "depart_name", opt)

struct KivorelTicketsModel {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_TICKETS_FIELDS)
    // The chip's text and code, empty when the row has no "status_text".
    Q_PROPERTY(QString statusLabel READ statusLabel)
    Q_PROPERTY(QString statusCode READ statusCode)
public:
    static KivorelTicketsModel fromJson(const json::Json &j);
    // For a row with {"status_text": {"text": "Open"}} this gives "Open" while statusCode() gives
    // an empty string: each checks both the nested object and its own text.
    QString statusLabel() const;
    QString statusCode() const;
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::StatusText, KIVOREL_STATUS_TEXT_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::KivorelTicketsModel, KIVOREL_TICKETS_FIELDS)
