/*
 * Reads and writes wishlist entries through one table that ties JSON keys to text members, so no
 * key needs code of its own. fromJson walks the table in its order, and toJson follows a second
 * list that sets the output order. The writers use ordered_json because it keeps keys in the order
 * they were inserted.
 */
#include "data/models/kivorel_wishlist_model.h"

namespace kivorel::wishlist {

namespace {
using Text = std::optional<std::string> Results::*;

struct Key {
    const char *name;
    Text member;
};
// Reading order; the written order swaps "status" and "release".
constexpr Key kKeys[] = {{"postID", &Results::postID},     {"type", &Results::type},
                         {"image", &Results::image},       {"rate", &Results::rate},
                         {"title", &Results::title},       {"dubbed", &Results::dubbed},
                         {"status", &Results::status},     {"release", &Results::release},
                         {"subtitle", &Results::subtitle}, {"part", &Results::part},
                         {"season", &Results::season},     {"percent_like", &Results::percentLike},
                         {"online", &Results::online},     {"plot", &Results::plot}};
// Each name must also be in kKeys: one without a match there is skipped without an error, and a
// key found only in kKeys is read but not written.
constexpr const char *kWritten[] = {"postID", "type",     "image", "rate",   "title",        "dubbed", "release",
                                    "status", "subtitle", "part",  "season", "percent_like", "online", "plot"};
} // namespace

Results Results::fromJson(const json::Json &j)
{
    if (!j.is_object())
        json::failKind(json::Path{}, json::Kind::Object, j);
    Results r;
    for (const auto &k : kKeys) {
        const auto it = j.find(k.name);
        // Null counts as absent. Other values are stored as text, so a number is written back as a
        // string.
        if (it != j.end() && !it->is_null())
            r.*k.member = json::textForm(*it);
    }
    return r;
}

nlohmann::ordered_json Results::toJson() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const char *name : kWritten) {
        for (const auto &k : kKeys) {
            // The string_view makes this compare characters; two const char pointers would compare
            // addresses.
            if (std::string_view(k.name) == name) {
                const auto &value = this->*k.member;
                // An absent member is written as null, so an entry has all its keys even if it was
                // read from {}.
                out[name] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
            }
        }
    }
    return out;
}

nlohmann::ordered_json KivorelWishlistModel::toJson() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["totalpage"] = totalpage;
    out["count"] = count;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto &r : results)
        list.push_back(r.toJson());
    out["results"] = list;
    return out;
}

} // namespace kivorel::wishlist
