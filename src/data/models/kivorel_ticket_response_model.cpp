/*
 * Reads the answer to a support ticket, accepting objects sent either directly or as JSON inside a
 * text. The body and its nested records all pass through objectOf before their fields are read.
 */
#include "data/models/kivorel_ticket_response_model.h"

#include "core/util/bounded_json.h"

namespace kivorel::json {

namespace {

// The value itself, or the document a text holds; either must be an object.
Json objectOf(const Json &value, const Path &where)
{
    // Decodes one level only: a text holding an object is accepted, but a text holding another
    // text fails as not an object.
    if (value.is_string()) {
        Json decoded = parseBoundedJson(value.get_ref<const std::string &>());
        if (decoded.is_discarded())
            failWith(where, "text that is not JSON");
        if (!decoded.is_object())
            failKind(where, Kind::Object, decoded);
        return decoded;
    }
    if (!value.is_object())
        failKind(where, Kind::Object, value);
    return value;
}

} // namespace

void readTolerantNumber(const Json &value, std::optional<Number> &out, const Path &)
{
    if (value.is_number()) {
        out = tolerantNumber(value);
        return;
    }
    // Other kinds are turned into text first, so "12" and 12 reach the same converter.
    out = tolerantNumber(Json(textForm(value)));
}

void readResponseStatusText(const Json &value, std::optional<ticket_response::StatusText> &out, const Path &where)
{
    out = read<ticket_response::StatusText>(objectOf(value, where));
}

void readResponseTicket(const Json &value, std::optional<ticket_response::Ticket> &out, const Path &where)
{
    out = read<ticket_response::Ticket>(objectOf(value, where));
}

} // namespace kivorel::json

KIVOREL_RECORD_READ(kivorel::ticket_response::StatusText)
KIVOREL_RECORD_READ(kivorel::ticket_response::Ticket)

namespace kivorel {

KivorelTicketResponseModel KivorelTicketResponseModel::fromJson(const json::Json &j)
{
    // The empty path marks the root, as the body itself may be such a text.
    return json::read<KivorelTicketResponseModel>(json::objectOf(j, json::Path{}));
}

} // namespace kivorel
