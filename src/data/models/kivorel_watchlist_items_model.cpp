/*
 * Expands the readers of a list page and its parts, and writes the page back to JSON by hand, so
 * that it can leave out absent parts.
 */
#include "data/models/kivorel_watchlist_items_model.h"

KIVOREL_RECORD_READ_WRITE(kivorel::watchlist_items::Data)
KIVOREL_RECORD_READ_WRITE(kivorel::watchlist_items::Items)
KIVOREL_RECORD_READ(kivorel::watchlist_items::KivorelWatchlistItemsModel)

::kivorel::json::Json kivorel::watchlist_items::KivorelWatchlistItemsModel::toJson() const
{
    // "data" and "items" only when present; "totalpage" always.
    json::Json out = json::Json::object();
    if (data)
        out["data"] = data->toJson();
    // An absent count is written as null, so the key is there either way.
    out["totalpage"] = totalpage ? json::writeValue(*totalpage) : json::Json(nullptr);
    // A list that is present but empty is still written, as [], which keeps it distinct from an
    // absent one.
    if (items) {
        json::Json list = json::Json::array();
        for (const auto &i : *items)
            list.push_back(i.toJson());
        out["items"] = list;
    }
    return out;
}
