#pragma once

#include "core/json/json_reader.h"
#include "data/models/kivorel_detail_model.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// The title page's like reply, read tolerantly, apart from any view.
namespace kivorel::details {

// The value itself when it is an object (JSON keys are always texts); none otherwise.
std::optional<json::Json> _asStringKeyMap(const json::Json *value);
// A boolean counts as itself; anything else as its trimmed, lower-cased text: "1", "true",
// "success", "ok". Absent (or null) is no success.
bool _isLikeRequestSuccess(const json::Json *value);
// "liked", "disliked", "none", or none for an unknown word; absent (or null) gives "none".
std::optional<std::string> _tryNormalizeLikeStatus(const json::Json *value);
std::string _normalizeLikeStatus(const json::Json *value);
// The same for a status kept as text in the record.
std::string _normalizeLikeStatus(const std::string &status);

// What a like reply changes in the record.
struct LikeUpdate {
    std::string likeStatus;
    std::optional<std::string> percentLike; // a non-empty text
    std::optional<std::int64_t> likeDisCount;
    friend bool operator==(const LikeUpdate &, const LikeUpdate &) = default;
};
// `action` is "like" or "dislike". None when the body is not an object (nothing changes).
std::optional<LikeUpdate> _applyLikeResponse(const KivorelDetailModel &record, const json::Json &body,
                                             const QString &action);

// "likeDisLikePost?act=<action>&postID=<id>", the id percent-encoded.
std::string likePath(const QString &action, const QString &postID);

} // namespace kivorel::details
