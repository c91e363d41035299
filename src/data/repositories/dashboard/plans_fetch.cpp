/*
 * Reads the plan catalogue from an object body, whatever the answer's status.
 */
#include "data/repositories/dashboard/plans_fetch.h"

namespace kivorel {

KivorelPlansModel kivorelPlansFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        return {};
    return KivorelPlansModel::fromJson(answer->body);
}

} // namespace kivorel
