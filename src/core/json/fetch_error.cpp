/*
 * Builds the fetch errors with their fixed texts; the only value that ever goes into one is the
 * status number, so 502 gives "Invalid response: 502".
 */
#include "core/json/fetch_error.h"

namespace kivorel::json {

FetchError FetchError::noResponse() { return FetchError("No response"); }
FetchError FetchError::invalidResponse(int status) { return FetchError("Invalid response: " + std::to_string(status)); }
FetchError FetchError::expectedList() { return FetchError("Expected a list"); }
FetchError FetchError::expectedMap() { return FetchError("Expected a map"); }
FetchError FetchError::expectedListAndTotal() { return FetchError("Expected a list and total page info"); }

} // namespace kivorel::json
