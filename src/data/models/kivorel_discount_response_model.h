#pragma once

#include "core/json/json_reader.h"

#include <optional>
#include <string>

namespace kivorel {

// The answer to a discount code, read tolerantly: this reader never fails.
struct KivorelDiscountResponseModel {
    std::optional<json::Number> newAmount; // first of "newamount", "new_amount", "newAmount" that converts
    std::optional<json::Number> newDiscount; // first of "newdiscount", "new_discount", "newDiscount"
    std::optional<bool> success; // no value only when the answer was not an object
    std::optional<std::string> code;
    std::optional<std::string> percentage;
    std::optional<std::string> message;

    static KivorelDiscountResponseModel fromJson(const json::Json &j);
};

// Where the payload lies in the answer of "discount": the inner "data" object unless the
// answer itself carries "newamount" or "new_amount". A body that is not an object counts
// as an empty object.
json::Json discountPayload(const json::Json &body);

} // namespace kivorel
