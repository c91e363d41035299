/*
 * Builds the request bodies for sending a comment and for liking or disliking one, and reads the
 * answers. sendComment runs the whole way in one coroutine: body, POST, status check, result. The
 * like side is a pair of free functions that make no request themselves: one gives the body, the
 * other turns the answer into an outcome.
 */
#include "data/repositories/comments/comments_service.h"

#include "core/json/json_reader.h"
#include "core/ui/snack_mixin.h"
#include "data/repositories/api_call.h"

namespace kivorel {

nlohmann::ordered_json CommentsService::sendCommentBody(const QString &text, int spoil, const QString &postId,
                                                        const QString &replyId)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["comment_content"] = text.toStdString();
    body["spoil"] = spoil;
    body["post_id"] = postId.toStdString();
    if (!replyId.isEmpty())
        body["responseID"] = replyId.toStdString();
    return body;
}

CommentsResult CommentsService::resultFromAnswer(const json::MaybeAnswer &answer)
{
    // The status is checked before the body is read, so an error answer gives an empty result
    // instead of a reader's error.
    if (!answer || answer->status != 200)
        return {};
    return CommentsResult::fromJson(answer->body);
}

QCoro::Task<CommentsResult> CommentsService::sendComment(QString text, int spoil, QString postId, QString replyId)
{
    auto send = apiPostOrdered("sendComment", sendCommentBody(text, spoil, postId, replyId));
    const json::MaybeAnswer answer = co_await std::move(send);
    co_return resultFromAnswer(answer);
}

nlohmann::ordered_json commentLikeBody(const QString &commentId, bool like)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["comment_id"] = commentId.toStdString();
    body["type"] = like ? "comment_like" : "comment_dislike";
    return body;
}

CommentLikeOutcome commentLikeOutcome(const json::MaybeAnswer &answer, bool like)
{
    CommentLikeOutcome out;
    if (!answer || !answer->body.is_object())
        return out;
    const json::Json &body = answer->body;
    const auto flag = body.find("flag");
    // Only the boolean false refuses. A "flag" of 0, the text "false" or no flag at all goes on to
    // the counts, which must then be there.
    if (flag != body.end() && flag->is_boolean() && !flag->get<bool>()) {
        out.kind = CommentLikeOutcome::Kind::Refused;
        const auto message = body.find("message");
        if (message != body.end() && message->is_string())
            out.message = QString::fromStdString(message->get<std::string>());
        else if (message != body.end() || like)
            out.message = SnackMixin::unexpectedErrorText();
        return out;
    }
    const json::Path root;
    // A null count is treated as a missing one. The path handed to the reader points at root, so
    // root has to stay alive as long as this lambda is called.
    const auto whole = [&](const char *key) {
        const auto it = body.find(key);
        const json::Path here{&root, key};
        if (it == body.end() || it->is_null())
            json::failMissing(here);
        std::int64_t value = 0;
        json::readValue(*it, value, here);
        return value;
    };
    // Dislikes are read first, so a map lacking both counts fails on "comment_dislike".
    out.dislike = whole("comment_dislike");
    out.like = whole("comment_like");
    out.kind = CommentLikeOutcome::Kind::Counts;
    return out;
}

} // namespace kivorel
