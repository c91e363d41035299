#pragma once

#include "core/json/record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivorel {

// One comment with its replies. Every key but "replies" is required; "VideoRate" must be
// a whole number but is not kept. Replies are read first, so a fault in a reply fails the
// whole comment before its own keys. `spoil` is "1" when the comment gives the story away.
#define KIVOREL_COMMENT_FIELDS(F, C)                                                                                   \
    F(std::vector<KivorelCommentsModel>, QVariantList, replies, "replies", replyList)                                  \
    F(std::string, QString, commentID, "commentID", req)                                                               \
    F(std::string, QString, commentAuthor, "comment_author", req)                                                      \
    F(std::string, QString, commentContent, "comment_content", req)                                                    \
    F(std::string, QString, commentDate, "comment_date", req)                                                          \
    F(std::int64_t, qlonglong, commentLike, "comment_like", req)                                                       \
    F(std::int64_t, qlonglong, commentDislike, "comment_dislike", req)                                                 \
    C(probeReq<R>("VideoRate", &readWhole))                                                                            \
    F(std::string, QString, spoil, "spoil", req)                                                                       \
    F(std::string, QString, replayname, "replayname", req)                                                             \
    F(std::int64_t, qlonglong, commentParent, "comment_parent", req)

struct KivorelCommentsModel {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_COMMENT_FIELDS)

    // Replies deeper than this fail the read instead of exhausting the stack.
    static constexpr int kMaxReplyDepth = 64;

    static KivorelCommentsModel fromJson(const json::Json &j); // throws json::ReadError
    friend bool operator==(const KivorelCommentsModel &, const KivorelCommentsModel &) = default;
};

} // namespace kivorel

namespace kivorel::json {
// A whole number, checked and dropped.
void readWhole(const Json &value, const Path &where);
// The replies of a comment, at most KivorelCommentsModel::kMaxReplyDepth levels deep.
void readReplies(const Json &value, std::vector<KivorelCommentsModel> &out, const Path &where);
template <class R>
constexpr auto replyList(const char *key, std::vector<KivorelCommentsModel> R::*member)
{
    return custom(key, member, &readReplies);
}
} // namespace kivorel::json

KIVOREL_RECORD_FIELDS(kivorel::KivorelCommentsModel, KIVOREL_COMMENT_FIELDS)
