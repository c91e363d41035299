#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/comments_result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel {

using comments::CommentsResult;

// Sends a comment on a title or a reply to a comment.
class CommentsService {
public:
    // The body of "sendComment", keys in this order: "comment_content", "spoil" (1 or 0),
    // "post_id" (text) and, only for a reply, "responseID" (text).
    static nlohmann::ordered_json sendCommentBody(const QString &text, int spoil, const QString &postId,
                                                  const QString &replyId);
    // Status 200: the reply read (a value of the wrong kind throws json::ReadError).
    // Any other status, no response: an empty result.
    static CommentsResult resultFromAnswer(const json::MaybeAnswer &answer);

    // POST "sendComment". Raises only the HTTP core's errors and the reader's.
    QCoro::Task<CommentsResult> sendComment(QString text, int spoil, QString postId, QString replyId);
};

// One service for the whole run.
inline const state::Provider<std::shared_ptr<CommentsService>>
    commentsServiceProvider{{.name = "commentsServiceProvider"}, [] { return std::make_shared<CommentsService>(); }};

// What a "commentLike" reply does to a comment's counts.
struct CommentLikeOutcome {
    enum class Kind { Nothing, Refused, Counts };
    Kind kind = Kind::Nothing;
    QString message; // Refused: the bar's text
    std::int64_t like = 0; // Counts
    std::int64_t dislike = 0;
};
// `like`: the like button (else the dislike button). A map whose "flag" is the boolean
// false is refused with its message (a message that is not text, or a missing one for a
// like, gives the bar's fallback; a missing one for a dislike an empty bar); any other map
// gives its two whole counts (missing or not whole: a json::ReadError). No body, or one
// that is not a map: nothing.
CommentLikeOutcome commentLikeOutcome(const json::MaybeAnswer &answer, bool like);
// The body of "commentLike": "comment_id", then "type" ("comment_like" or "comment_dislike").
nlohmann::ordered_json commentLikeBody(const QString &commentId, bool like);

} // namespace kivorel
