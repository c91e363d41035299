/*
 * Supplies the readers and writers behind the list cards' text and image keys, and writes a
 * directory page with its cards.
 */
#include "data/models/kivorel_watchlists_model.h"

namespace kivorel::watchlists {

void readImageTexts(const json::Json &value, std::vector<std::string> &out, const json::Path &where)
{
    // An object would also pass through the loop below, so anything but an array is turned away
    // first.
    if (!value.is_array())
        json::failKind(where, json::Kind::List, value);
    out.clear();
    out.reserve(value.size());
    for (const auto &element : value)
        out.push_back(json::textForm(element));
}

json::Json writeImageTexts(const std::vector<std::string> &images) { return images; }

json::Json writeOptionalText(const std::optional<std::string> &text)
{
    return text ? json::Json(*text) : json::Json(nullptr);
}

json::Json KivorelWatchlistsModel::toJson() const
{
    json::Json list = json::Json::array();
    for (const auto &r : results)
        list.push_back(r.toJson());
    // The nested braces become a JSON object, since each inner pair starts with a string.
    return {{"totalpage", totalpage}, {"results", list}};
}

} // namespace kivorel::watchlists

KIVOREL_RECORD_READ_WRITE(kivorel::watchlists::Results)
