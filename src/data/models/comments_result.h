/*
 * Describes a reply as three records, each built from one field list. The list is expanded twice:
 * inside the struct to declare its members, and again at global scope to tie those members to
 * their JSON keys. CommentsResult holds the other two by value, so they have to be declared ahead
 * of it.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>

// What a "sendComment" reply says. Every value is optional, but a value of another kind
// than its key's fails the whole read.
namespace kivorel::comments {

// Each row gives the C++ type, the Qt type, the member, the JSON key and how the key is read. The
// preprocessor splits arguments at commas, so a type such as std::map<K, V> cannot stand in a row
// as written, and a // comment between rows would swallow the rest of the list.
#define KIVOREL_COMMENT_SENT_FIELDS(F, C)                                                                              \
    F(std::optional<double>, QVariant, commentID, "commentID", opt)                                                    \
    F(std::optional<std::string>, QVariant, commentAuthor, "comment_author", opt)                                      \
    F(std::optional<std::string>, QVariant, commentContent, "comment_content", opt)                                    \
    F(std::optional<double>, QVariant, commentParent, "comment_parent", opt)                                           \
    F(std::optional<double>, QVariant, spoil, "spoil", opt)                                                            \
    F(std::optional<std::string>, QVariant, replayname, "replayname", opt)                                             \
    F(std::optional<std::string>, QVariant, commentDate, "comment_date", opt)                                          \
    F(std::optional<double>, QVariant, commentLike, "comment_like", opt)                                               \
    F(std::optional<double>, QVariant, commentDislike, "comment_dislike", opt)                                         \
    F(std::optional<double>, QVariant, videoRate, "VideoRate", opt)

// The stored comment as the reply gives it back; nothing reads it after the send.
struct Comment {
    KIVOREL_RECORD_MEMBERS(KIVOREL_COMMENT_SENT_FIELDS)
    static Comment fromJson(const json::Json &j);
    json::Json toJson() const;
};

// A double holds whole numbers exactly up to 2^53, so a status of 200 compares equal to 200.
#define KIVOREL_COMMENT_DATA_FIELDS(F, C) F(std::optional<double>, QVariant, status, "status", opt)

struct Data {
    KIVOREL_RECORD_MEMBERS(KIVOREL_COMMENT_DATA_FIELDS)
    static Data fromJson(const json::Json &j);
    json::Json toJson() const;
};

// The nested records are optional and so are their own members: reading the status takes two
// checks, first data, then data->status.
#define KIVOREL_COMMENTS_RESULT_FIELDS(F, C)                                                                           \
    F(std::optional<std::string>, QVariant, code, "code", opt)                                                         \
    F(std::optional<std::string>, QVariant, message, "message", opt)                                                   \
    F(std::optional<Data>, QVariant, data, "data", opt)                                                                \
    F(std::optional<bool>, QVariant, flag, "flag", opt)                                                                \
    F(std::optional<Comment>, QVariant, comment, "comment", opt)

struct CommentsResult {
    KIVOREL_RECORD_MEMBERS(KIVOREL_COMMENTS_RESULT_FIELDS)
    static CommentsResult fromJson(const json::Json &j); // throws json::ReadError
    json::Json toJson() const;
};

} // namespace kivorel::comments

// The list named here must be the one the struct was built from, or the keys would refer to
// members the struct lacks.
KIVOREL_RECORD_FIELDS(kivorel::comments::Comment, KIVOREL_COMMENT_SENT_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::comments::Data, KIVOREL_COMMENT_DATA_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::comments::CommentsResult, KIVOREL_COMMENTS_RESULT_FIELDS)
