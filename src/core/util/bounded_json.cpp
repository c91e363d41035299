#include "util/bounded_json.h"

namespace kivorel {

namespace {
struct TooDeep {};
} // namespace

nlohmann::json parseBoundedJson(std::string_view text)
{
    // The callback sees each container as it opens, with the number of containers
    // around it, so the parse stops at the first level past the bound.
    const auto guard = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json &) {
        if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start)
            && depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), guard, false);
    } catch (const TooDeep &) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

} // namespace kivorel
