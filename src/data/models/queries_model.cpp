/*
 * Turns a row's search arguments into a preset, looking up each key through one of two lambdas:
 * `dynamic` takes a value of whatever kind as text, `text` accepts only a string, null or an
 * absent key.
 */
#include "data/models/queries_model.h"

namespace kivorel {

std::optional<std::string> QueriesModel::fromDynamicStr(const json::Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textForm(value);
}

QueriesModel QueriesModel::fromSArgs(const nlohmann::ordered_json &map)
{
    if (!map.is_object())
        throw json::ReadError("search arguments: expected an object");
    auto dynamic = [&](const char *key) -> std::optional<std::string> {
        const auto it = map.find(key);
        if (it == map.end())
            return std::nullopt;
        // The map is an ordered_json while fromDynamicStr takes a json::Json, so the value crosses
        // over as serialized text.
        return fromDynamicStr(json::Json::parse(it->dump()));
    };
    auto text = [&](const char *key) -> std::optional<std::string> {
        const auto it = map.find(key);
        if (it == map.end() || it->is_null())
            return std::nullopt;
        // A number 20 is accepted under "per_page" but throws under "dubbing".
        if (!it->is_string())
            throw json::ReadError(std::string("search arguments: \"") + key + "\" must be a text");
        return it->get<std::string>();
    };
    // subtitle, online and onlinePlay are not read from the arguments and stay without value.
    QueriesModel q;
    (void)dynamic("page");
    q.perPage = dynamic("per_page");
    q.sorder = dynamic("sorder");
    q.searchPosttype = text("search_posttype");
    q.suggestions = dynamic("suggestions");
    q.advsgenre = text("advsgenre");
    q.advscountry = text("advscountry");
    q.advscountryNot = text("advscountry_not");
    q.dubbing = text("dubbing");
    return q;
}

} // namespace kivorel
