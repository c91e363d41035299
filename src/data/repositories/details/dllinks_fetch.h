#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_dllinks_model.h"

#include <string_view>

namespace kivorel {

inline constexpr const char *kDownloadLinksPath = "getdllinks";

// The POST body: {"post_id": id as text}.
json::Json downloadLinksBody(std::string_view postID);

// The record from the decoded answer; no answer or a body that is not an object gives the
// empty record (no error). The reader's errors pass.
KivorelDlLinksModel downloadLinksFromAnswer(const json::MaybeAnswer &answer);

} // namespace kivorel
