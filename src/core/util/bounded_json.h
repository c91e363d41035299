#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace kivorel {

// Copying, dumping and converting a document recurse once per level of nesting, so
// a document nested deeper than this is refused while it is parsed.
inline constexpr int kMaxJsonDepth = 256;

// Every value costs a node of 16 bytes and more (an empty object some 80), so a
// document under the byte cap could still grow to gigabytes: one with more values
// than this is refused before any of it is built. A page of the service's lists
// holds a few thousand at most.
inline constexpr std::size_t kMaxJsonValues = 1'000'000;

// The parsed document, or a discarded value (is_discarded()) when the text is not
// JSON, is nested deeper than kMaxJsonDepth or holds more than kMaxJsonValues values.
nlohmann::json parseBoundedJson(std::string_view text);

} // namespace kivorel
