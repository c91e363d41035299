/*
 * Turns the decoded FAQ list into records in the order of the answer. It is all or nothing: a row
 * the reader refuses fails the list, while an empty list is a valid result.
 */
#include "data/repositories/faq/faq_fetch.h"

#include "core/json/fetch_error.h"

namespace kivorel {

std::vector<KivorelFaqModel> kivorelFaqFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_array())
        throw json::FetchError::expectedList();
    json::checkRows(answer->body, json::Path{});
    std::vector<KivorelFaqModel> out;
    out.reserve(answer->body.size());
    for (const auto &element : answer->body) {
        if (!element.is_object())
            json::failKind(json::Path{}, json::Kind::Object, element);
        out.push_back(KivorelFaqModel::fromJson(element));
    }
    return out;
}

} // namespace kivorel
