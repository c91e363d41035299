#pragma once

#include <nlohmann/json.hpp>

#include <optional>

namespace kivorel::json {

// A decoded answer of the HTTP core: the status and the body as JSON (a body that is not
// JSON is kept as a JSON string). No answer at all is std::nullopt.
struct ApiAnswer {
    int status = 0;
    nlohmann::json body;
};

using MaybeAnswer = std::optional<ApiAnswer>;

} // namespace kivorel::json
