/*
 * Reads the answer to a discount code while putting up with missing keys and several spellings.
 * discountPayload picks the object that holds the fields, and fromJson fills the model from the
 * object it is given.
 */
#include "data/models/kivorel_discount_response_model.h"

#include <initializer_list>

namespace kivorel {
namespace {

// A value that does not convert does not end the search: the next spelling is tried.
std::optional<json::Number> firstNumber(const json::Json &j, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const auto it = j.find(key);
        if (it == j.end())
            continue;
        if (auto n = json::tolerantNumber(*it))
            return n;
    }
    return std::nullopt;
}

std::optional<std::string> textForm(const json::Json &j, const char *key)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return json::textForm(*it);
}

} // namespace

KivorelDiscountResponseModel KivorelDiscountResponseModel::fromJson(const json::Json &j)
{
    KivorelDiscountResponseModel out;
    if (!j.is_object())
        return out;
    out.newAmount = firstNumber(j, {"newamount", "new_amount", "newAmount"});
    out.newDiscount = firstNumber(j, {"newdiscount", "new_discount", "newDiscount"});
    const auto s = j.find("success");
    // Boolean true and the exact string "true" count; 1, "True" and a missing key give false, not
    // an empty optional.
    out.success = s != j.end() && ((s->is_boolean() && s->get<bool>()) || (s->is_string() && *s == "true"));
    out.code = textForm(j, "code");
    out.percentage = textForm(j, "percentage");
    out.message = textForm(j, "message");
    return out;
}

json::Json discountPayload(const json::Json &body)
{
    if (!body.is_object())
        return json::Json::object();
    // Only the presence of the key matters, so "newamount": null still keeps the outer body.
    if (!body.contains("newamount") && !body.contains("new_amount")) {
        const auto data = body.find("data");
        if (data != body.end() && data->is_object())
            return *data;
    }
    return body;
}

} // namespace kivorel
