#include "data/models/kivorel_comments_model.h"

#include <cstring>

namespace kivorel::json {

void readWhole(const Json &value, const Path &where)
{
    std::int64_t ignored = 0;
    readValue(value, ignored, where);
}

void readReplies(const Json &v, std::vector<KivorelCommentsModel> &out, const Path &where)
{
    if (!v.is_array())
        failKind(where, Kind::List, v);
    // The comment holding these replies sits as deep as the "replies" keys above it.
    int depth = 0;
    for (const Path *p = where.parent; p; p = p->parent)
        if (p->key && std::strcmp(p->key, "replies") == 0)
            ++depth;
    if (depth >= KivorelCommentsModel::kMaxReplyDepth)
        failWith(where, "replies nested too deep");
    readValue(v, out, where);
}

} // namespace kivorel::json

KIVOREL_RECORD_READ(kivorel::KivorelCommentsModel)
