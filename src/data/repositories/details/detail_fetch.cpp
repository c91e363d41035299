/*
 * Builds the path of a title's request and turns the answer into a shared record.
 */
#include "data/repositories/details/detail_fetch.h"

#include "core/json/fetch_error.h"
#include "data/repositories/query_encoding.h"

namespace kivorel {

std::string kivorelDetailPath(std::string_view postID) { return "single?post_id=" + encodeQueryValue(postID); }

KivorelDetailRef kivorelDetailFromAnswer(json::MaybeAnswer answer)
{
    if (!answer)
        throw json::FetchError::noResponse();
    // The status serves only the error text: an object body is read whatever its status, while a
    // list with status 502 throws with 502.
    if (!answer->body.is_object())
        throw json::FetchError::invalidResponse(answer->status);
    return std::make_shared<KivorelDetailModel>(KivorelDetailModel::fromJson(std::move(answer->body)));
}

} // namespace kivorel
