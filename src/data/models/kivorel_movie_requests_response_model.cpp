/*
 * Builds the title-request answer key by key, because its parts differ in strictness: a wrong
 * outer type throws, a wrong status is false, and entries that are not objects are dropped.
 */
#include "data/models/kivorel_movie_requests_response_model.h"

namespace kivorel {

KivorelMovieRequestsResponseModel KivorelMovieRequestsResponseModel::fromJson(const json::Json &j)
{
    if (!j.is_object())
        throw json::ReadError("Expected an object");
    KivorelMovieRequestsResponseModel out;
    const auto status = j.find("status");
    // The type check must come before get<bool>, which throws on other types; the text "true"
    // gives false.
    out.status = status != j.end() && status->is_boolean() && status->get<bool>();
    const auto message = j.find("message");
    // null is no message, not the text "null"
    if (message != j.end() && !message->is_null())
        json::readOptionalTextForm(*message, out.message, json::Path{});
    const auto items = j.find("items");
    if (items != j.end() && items->is_array()) {
        json::checkRows(*items, json::Path{});
        for (const auto &item : *items)
            if (item.is_object())
                out.items.push_back(KivorelMovieRequestsModel::fromJson(item));
    }
    return out;
}

} // namespace kivorel
