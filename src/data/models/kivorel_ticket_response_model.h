#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>

// The answer to opening a ticket. The service may send it, and its "ticket" and
// "status_text", as JSON text instead of objects; both forms read alike.
namespace kivorel::ticket_response {
struct StatusText;
struct Ticket;
} // namespace kivorel::ticket_response

namespace kivorel::json {
// A JSON number as it came; anything else read from its text form, no value when that is
// not a number ("2" gives 2).
void readTolerantNumber(const Json &value, std::optional<Number> &out, const Path &where);
void readResponseStatusText(const Json &value, std::optional<ticket_response::StatusText> &out, const Path &where);
void readResponseTicket(const Json &value, std::optional<ticket_response::Ticket> &out, const Path &where);

template <class R>
constexpr auto textFormOpt(const char *key, std::optional<std::string> R::*member)
{
    return custom(key, member, &readOptionalTextForm);
}
template <class R>
constexpr auto tolerantNumberOpt(const char *key, std::optional<Number> R::*member)
{
    return custom(key, member, &readTolerantNumber);
}
template <class R>
constexpr auto responseStatusText(const char *key, std::optional<ticket_response::StatusText> R::*member)
{
    return custom(key, member, &readResponseStatusText);
}
template <class R>
constexpr auto responseTicket(const char *key, std::optional<ticket_response::Ticket> R::*member)
{
    return custom(key, member, &readResponseTicket);
}
} // namespace kivorel::json

namespace kivorel::ticket_response {

#define KIVOREL_TICKET_RESPONSE_STATUS_FIELDS(F, C) F(std::optional<std::string>, QString, text, "text", textFormOpt)

struct StatusText {
    KIVOREL_RECORD_MEMBERS(KIVOREL_TICKET_RESPONSE_STATUS_FIELDS)
    static StatusText fromJson(const json::Json &j);
};

// The ticket just opened.
#define KIVOREL_TICKET_RESPONSE_TICKET_FIELDS(F, C)                                                                    \
    F(std::optional<std::string>, QString, id, "ID", textFormOpt)                                                      \
    F(std::optional<std::string>, QString, title, "title", textFormOpt)                                                \
    F(std::optional<std::string>, QString, date, "date", textFormOpt)                                                  \
    F(std::optional<json::Number>, QString, status, "status", tolerantNumberOpt)                                       \
    F(std::optional<StatusText>, QVariant, statusText, "status_text", responseStatusText)                              \
    F(std::optional<std::string>, QString, depart, "depart", textFormOpt)                                              \
    F(std::optional<std::string>, QString, departName, "depart_name", textFormOpt)

struct Ticket {
    KIVOREL_RECORD_MEMBERS(KIVOREL_TICKET_RESPONSE_TICKET_FIELDS)
    static Ticket fromJson(const json::Json &j);
};

} // namespace kivorel::ticket_response

namespace kivorel {

#define KIVOREL_TICKET_RESPONSE_FIELDS(F, C)                                                                           \
    F(std::optional<std::string>, QString, message, "message", opt)                                                    \
    F(std::optional<ticket_response::Ticket>, QVariant, ticket, "ticket", responseTicket)

struct KivorelTicketResponseModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_TICKET_RESPONSE_FIELDS)
    // An object, or a text holding one; anything else fails the read.
    static KivorelTicketResponseModel fromJson(const json::Json &j);
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::ticket_response::StatusText, KIVOREL_TICKET_RESPONSE_STATUS_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::ticket_response::Ticket, KIVOREL_TICKET_RESPONSE_TICKET_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::KivorelTicketResponseModel, KIVOREL_TICKET_RESPONSE_FIELDS)
