#include "models/kivorel_comments_model.h"

namespace kivorel {
namespace {

using json::Json;
using json::Path;

void readComment(const Json &v, KivorelCommentsModel &out, const Path &where, int depth);

void readReplies(const Json &v, std::vector<KivorelCommentsModel> &out, const Path &where, int depth)
{
    if (!v.is_array())
        json::failKind(where, json::Kind::List, v);
    if (depth >= KivorelCommentsModel::kMaxReplyDepth)
        json::failWith(where, "replies nested too deep");
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        readComment(v[i], out[i], Path{&where, nullptr, i}, depth + 1);
}

template <class T>
void required(const Json &obj, const char *key, T &out, const Path &where)
{
    const Path here{&where, key};
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        json::failMissing(here);
    json::readValue(*it, out, here);
}

void readComment(const Json &v, KivorelCommentsModel &out, const Path &where, int depth)
{
    if (!v.is_object())
        json::failKind(where, json::Kind::Object, v);
    // Replies first, so a fault in a reply fails the whole comment before its own keys.
    if (const auto it = v.find("replies"); it != v.end() && !it->is_null())
        readReplies(*it, out.replies, Path{&where, "replies"}, depth);
    std::int64_t videoRate = 0;
    required(v, "commentID", out.commentID, where);
    required(v, "comment_author", out.commentAuthor, where);
    required(v, "comment_content", out.commentContent, where);
    required(v, "comment_date", out.commentDate, where);
    required(v, "comment_like", out.commentLike, where);
    required(v, "comment_dislike", out.commentDislike, where);
    required(v, "VideoRate", videoRate, where);
    required(v, "spoil", out.spoil, where);
    required(v, "replayname", out.replayname, where);
    required(v, "comment_parent", out.commentParent, where);
}

} // namespace

KivorelCommentsModel KivorelCommentsModel::fromJson(const json::Json &j)
{
    KivorelCommentsModel out;
    readComment(j, out, Path{}, 0);
    return out;
}

} // namespace kivorel
