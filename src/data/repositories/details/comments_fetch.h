#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_comments_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivorel {

inline constexpr const char *kExpectedCommentsList = "Expected a list of comments";
inline constexpr std::size_t kCommentsPerPage = 5;

// "comments?post_id=<id>&page=<n>&per_page=5", the id percent-encoded.
std::string kivorelCommentsPath(std::string_view postId, std::int64_t page);

// One page of comments; no answer or a body that is not a list throws json::FetchError
// "Expected a list of comments"; the reader's errors pass.
std::vector<KivorelCommentsModel> kivorelCommentsFromAnswer(const json::MaybeAnswer &answer);

// The list a title's comments holder shows: it only grows, page after page.
class CommentsState {
public:
    const std::vector<KivorelCommentsModel> &comments() const { return m_comments; }
    bool canFetchMore() const { return m_canFetchMore; }

    // Appends a fetched page; a short page stops further fetching.
    void append(std::vector<KivorelCommentsModel> page);
    // Sets the counts of the comment of that id, at any depth; gives the index of the
    // comment on the title holding it, or -1 when there is none.
    int setCounts(const std::string &commentID, std::int64_t like, std::int64_t dislike);

private:
    std::vector<KivorelCommentsModel> m_comments;
    bool m_canFetchMore = true;
};

} // namespace kivorel
