/*
 * Maps an advert between JSON and the struct. Reading is driven by the key table, while toJson and
 * toString write the members out by hand, so a new member has to be added in each place that
 * should carry it.
 */
#include "data/models/ad_model.h"

namespace kivorel::json {
template <>
struct Fields<AdModel> {
    using R = AdModel;
    static constexpr auto list = std::tuple{
        opt("id", &R::id),       opt("name", &R::name),         opt("status", &R::status),
        opt("skip", &R::skip),   opt("referral", &R::referral), opt("video", &R::video),
        opt("count", &R::count), opt("type", &R::type),         opt("platform", &R::platform),
        opt("views", &R::views), opt("method", &R::method),
    };
};
} // namespace kivorel::json

namespace kivorel {

AdModel AdModel::fromJson(const json::Json &j) { return json::read<AdModel>(j); }

std::vector<AdModel> AdModel::listFromJson(const json::Json &list)
{
    // The rows are checked before the list is built, with an empty path standing for the root.
    json::checkRows(list, json::Path{});
    return json::readList<AdModel>(list);
}

nlohmann::ordered_json AdModel::toJson() const
{
    // ordered_json keeps insertion order, so the order of the assignments below is the key order
    // of the output.
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["id"] = id;
    o["name"] = name;
    o["status"] = status;
    o["skip"] = skip;
    o["referral"] = referral;
    o["video"] = video;
    o["count"] = count;
    o["type"] = type;
    o["platform"] = platform;
    o["views"] = views;
    o["method"] = method;
    return o;
}

std::string AdModel::toString() const
{
    // std::to_string would print a bool as 1 or 0; status 1 with skip 0 gives "isActive: true,
    // isSkippable: false".
    auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
    return "AdModel(id: " + std::to_string(id) + ", name: " + name + ", video: " + video + ", referral: " + referral
           + ", isActive: " + b(isActive()) + ", isSkippable: " + b(isSkippable()) + ", type: " + type
           + ", method: " + method + ")";
}

} // namespace kivorel
