#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace kivorel {

// Copying, dumping and converting a document recurse once per level of nesting, so
// a document nested deeper than this is refused while it is parsed.
inline constexpr int kMaxJsonDepth = 256;

// The parsed document, or a discarded value (is_discarded()) when the text is not
// JSON or is nested deeper than kMaxJsonDepth.
nlohmann::json parseBoundedJson(std::string_view text);

} // namespace kivorel
