#include "repositories/details/comments_fetch.h"

#include "json/fetch_error.h"
#include "repositories/query_encoding.h"

namespace kivorel {

std::string kivorelCommentsPath(std::string_view postId, std::int64_t page)
{
    return "comments?post_id=" + encodeQueryValue(postId) + "&page=" + std::to_string(page) + "&per_page=5";
}

std::vector<KivorelCommentsModel> kivorelCommentsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_array())
        throw json::FetchError(kExpectedCommentsList);
    std::vector<KivorelCommentsModel> out;
    out.reserve(answer->body.size());
    for (const auto &element : answer->body)
        out.push_back(KivorelCommentsModel::fromJson(element));
    return out;
}

void CommentsState::append(std::vector<KivorelCommentsModel> page)
{
    if (page.size() < kCommentsPerPage)
        m_canFetchMore = false;
    m_comments.insert(m_comments.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
}

} // namespace kivorel
