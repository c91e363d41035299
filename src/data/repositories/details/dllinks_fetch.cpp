/*
 * The two ends of the download-links exchange, without the network: one function makes the request
 * body, the other reads the decoded answer.
 */
#include "data/repositories/details/dllinks_fetch.h"

namespace kivorel {

json::Json downloadLinksBody(std::string_view postID) { return json::Json{{"post_id", std::string(postID)}}; }

KivorelDlLinksModel downloadLinksFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        return {};
    return KivorelDlLinksModel::fromJson(answer->body);
}

} // namespace kivorel
