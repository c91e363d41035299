#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace demo::home {

// Puts the home rows of the demo catalogue into a "splash" answer: "home_widgets"
// for the "rows" layout, or the older "suggestions", "updated_series" and
// "new_movies" lists (and no "home_widgets") for "fixed".
void applyLayout(nlohmann::json &splash, const std::string &layout, const std::string &baseUrl);

} // namespace demo::home
