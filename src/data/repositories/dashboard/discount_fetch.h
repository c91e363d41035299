#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_discount_response_model.h"

#include <optional>
#include <string>
#include <string_view>

namespace kivorel {

inline constexpr const char *kDiscountPath = "discount";

// The POST body: "code" (trimmed), "user_id" (text) and "planID" (the empty text for none).
json::Json discountBody(std::string_view code, std::string_view userId, std::optional<std::string> planId);

// The discount answer; no value for no answer or a status other than 200 (the checkout
// then shows its generic error). The payload is picked as discountPayload() says.
std::optional<KivorelDiscountResponseModel> discountFromAnswer(const json::MaybeAnswer &answer);

} // namespace kivorel
