/*
 * Builds the path of a comments page, reads its answer into records and keeps the growing list.
 * The list also takes new like and dislike counts for a comment at any depth, found by walking the
 * replies.
 */
#include "data/repositories/details/comments_fetch.h"

#include "core/json/fetch_error.h"
#include "data/repositories/query_encoding.h"

namespace kivorel {

std::string kivorelCommentsPath(std::string_view postId, std::int64_t page)
{
    return "comments?post_id=" + encodeQueryValue(postId) + "&page=" + std::to_string(page) + "&per_page=5";
}

std::vector<KivorelCommentsModel> kivorelCommentsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_array())
        throw json::FetchError(kExpectedCommentsList);
    json::checkRows(answer->body, json::Path{});
    std::vector<KivorelCommentsModel> out;
    out.reserve(answer->body.size());
    for (const auto &element : answer->body)
        out.push_back(KivorelCommentsModel::fromJson(element));
    return out;
}

void CommentsState::append(std::vector<KivorelCommentsModel> page)
{
    // Five comments keep fetching open; four or none close it, and nothing here opens it again.
    // The size is taken before the comments are moved out.
    if (page.size() < kCommentsPerPage)
        m_canFetchMore = false;
    m_comments.insert(m_comments.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
}

} // namespace kivorel

namespace kivorel {

namespace {
// Checks the comment itself, then its replies depth first, and stops at the first match, so a
// second comment with the same id would keep its counts.
bool setCountsIn(KivorelCommentsModel &c, const std::string &id, std::int64_t like, std::int64_t dislike)
{
    if (c.commentID == id) {
        c.commentLike = like;
        c.commentDislike = dislike;
        return true;
    }
    for (auto &reply : c.replies)
        if (setCountsIn(reply, id, like, dislike))
            return true;
    return false;
}
} // namespace

// The index is that of the top-level comment even when a reply matched: a reply anywhere under
// m_comments[2] gives 2, the row a list view has to redraw.
int CommentsState::setCounts(const std::string &commentID, std::int64_t like, std::int64_t dislike)
{
    for (std::size_t i = 0; i < m_comments.size(); ++i)
        if (setCountsIn(m_comments[i], commentID, like, dislike))
            return int(i);
    return -1;
}

} // namespace kivorel
