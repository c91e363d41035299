#pragma once

#include "core/json/record.h"
#include "data/models/kivorel_movie_requests_model.h"

#include <optional>
#include <string>

namespace kivorel {

// The request just stored, as the answer to a new request carries it.
#define KIVOREL_REQUEST_FIELDS(F, C) KIVOREL_MOVIE_REQUEST_FIELDS(F, C)

struct Request {
    KIVOREL_RECORD_MEMBERS(KIVOREL_REQUEST_FIELDS)
    static Request fromJson(const json::Json &j);
};

// The answer to POST "createRequest": "flag" true when the request was accepted.
#define KIVOREL_REQUEST_MOVIE_FIELDS(F, C)                                                                             \
    F(std::optional<bool>, QVariant, flag, "flag", opt)                                                                \
    F(std::optional<std::string>, QString, message, "message", opt)                                                    \
    F(std::optional<Request>, QVariant, request, "request", opt)

struct KivorelRequestMovieModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_REQUEST_MOVIE_FIELDS)
    static KivorelRequestMovieModel fromJson(const json::Json &j);
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::Request, KIVOREL_REQUEST_FIELDS)
KIVOREL_RECORD_FIELDS(kivorel::KivorelRequestMovieModel, KIVOREL_REQUEST_MOVIE_FIELDS)
