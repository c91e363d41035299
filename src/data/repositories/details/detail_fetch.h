#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_detail_model.h"

#include <string>
#include <string_view>

namespace kivorel {

// "single?post_id=" with the id percent-encoded.
std::string kivorelDetailPath(std::string_view postID);

// The title record from the decoded answer of that GET. Throws json::FetchError "No response"
// or "Invalid response: <status>" (body not an object), or json::ReadError from the reader.
// The answer is taken by value so its texts move into the record.
KivorelDetailRef kivorelDetailFromAnswer(json::MaybeAnswer answer);

} // namespace kivorel
