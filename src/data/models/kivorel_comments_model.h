#pragma once

#include "json/json_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivorel {

// One comment with its replies. Every key but "replies" is required.
struct KivorelCommentsModel {
    std::string commentID;
    std::string commentAuthor;
    std::string commentContent;
    std::string commentDate;
    std::int64_t commentLike = 0;
    std::int64_t commentDislike = 0;
    std::string spoil; // "1" when the comment gives the story away
    std::string replayname;
    std::int64_t commentParent = 0;
    std::vector<KivorelCommentsModel> replies;

    // Replies deeper than this fail the read instead of exhausting the stack.
    static constexpr int kMaxReplyDepth = 64;

    static KivorelCommentsModel fromJson(const json::Json &j); // throws json::ReadError
};

} // namespace kivorel
