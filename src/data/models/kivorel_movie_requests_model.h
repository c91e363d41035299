/*
 * Describes one title request as a gadget whose members and JSON keys come from a single field
 * list.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>

namespace kivorel {

// One title request of the user; every key is optional text.
#define KIVOREL_MOVIE_REQUEST_FIELDS(F, C)                                                                             \
    F(std::optional<std::string>, QString, id, "ID", opt)                                                              \
    F(std::optional<std::string>, QString, name, "name", opt)                                                          \
    F(std::optional<std::string>, QString, type, "type", opt)                                                          \
    F(std::optional<std::string>, QString, postID, "postID", opt)                                                      \
    F(std::optional<std::string>, QString, message, "message", opt)                                                    \
    F(std::optional<std::string>, QString, typeText, "type_text", opt)                                                 \
    F(std::optional<std::string>, QString, release, "release", opt)                                                    \
    F(std::optional<std::string>, QString, status, "status", opt)                                                      \
    F(std::optional<std::string>, QString, statusText, "status_text", opt)                                             \
    F(std::optional<std::string>, QString, date, "date", opt)

// status here is the text of one request, unlike the boolean status of the answer that holds the
// list.
struct KivorelMovieRequestsModel {
    // Q_GADGET ends in a private section even inside a struct; the public label below keeps
    // fromJson reachable for the response reader.
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_MOVIE_REQUEST_FIELDS)
public:
    static KivorelMovieRequestsModel fromJson(const json::Json &j);
};

} // namespace kivorel

// Hands the JSON layer the same list the struct was built from, so a new row needs no second entry
// here.
KIVOREL_RECORD_FIELDS(kivorel::KivorelMovieRequestsModel, KIVOREL_MOVIE_REQUEST_FIELDS)
