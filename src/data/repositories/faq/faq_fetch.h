#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_faq_model.h"

#include <vector>

namespace kivorel {

inline constexpr const char *kFaqPath = "faq";

// The questions from the decoded answer of GET "faq"; no answer or a body that is not a
// list throws json::FetchError "Expected a list"; the reader's errors pass.
std::vector<KivorelFaqModel> kivorelFaqFromAnswer(const json::MaybeAnswer &answer);

} // namespace kivorel
