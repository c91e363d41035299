#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_plans_model.h"

namespace kivorel {

inline constexpr const char *kPlansPath = "buyPlans";

// The plan catalogue; no answer or a body that is not an object gives a catalogue without
// any value (no error); the reader's errors pass.
KivorelPlansModel kivorelPlansFromAnswer(const json::MaybeAnswer &answer);

} // namespace kivorel
