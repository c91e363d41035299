/*
 * Builds the body of the discount request and reads its answer, leaving the request itself to the
 * caller.
 */
#include "data/repositories/dashboard/discount_fetch.h"

#include <QString>

namespace kivorel {

json::Json discountBody(std::string_view code, std::string_view userId, std::optional<std::string> planId)
{
    // Trimmed as the user sees it: Unicode spaces included.
    const std::string trimmed = QString::fromUtf8(code.data(), qsizetype(code.size())).trimmed().toStdString();
    // "planID" is in the body even without a plan, so the body has the same three keys in either
    // case.
    return json::Json{{"code", trimmed}, {"user_id", std::string(userId)}, {"planID", planId.value_or("")}};
}

std::optional<KivorelDiscountResponseModel> discountFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || answer->status != 200)
        return std::nullopt;
    return KivorelDiscountResponseModel::fromJson(discountPayload(answer->body));
}

} // namespace kivorel
