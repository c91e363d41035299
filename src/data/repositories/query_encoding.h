#pragma once

#include <string>
#include <string_view>

namespace kivorel {

// Percent-encodes a value for a query string: letters, digits and "-._~" stay, every other
// byte becomes %XX. An id holding "&" or "#" can then not rewrite the query.
std::string encodeQueryValue(std::string_view value);

} // namespace kivorel
