#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_movie_requests_response_model.h"

#include <qcoro/qcorotask.h>

namespace kivorel {

inline constexpr const char *kMoviesRequestsPath = "getRequestsv2";

// The user's requests from the decoded answer; no answer or a body that is not an object
// throws json::FetchError "Expected a map"; the reader's errors pass.
KivorelMovieRequestsResponseModel kivorelMoviesRequestsFromAnswer(const json::MaybeAnswer &answer);

// GET "getRequestsv2" through the HTTP core; the core's exceptions pass.
QCoro::Task<KivorelMovieRequestsResponseModel> kivorelMoviesRequestsData();

// Kept for the run until invalidated: by an accepted new request, and by ClearEverything.
inline const state::FutureProvider<KivorelMovieRequestsResponseModel> kivorelMoviesRequestsDataProvider{
    {.name = "kivorelMoviesRequestsDataProvider", .clearRank = state::ClearRank::TitleRequests},
    &kivorelMoviesRequestsData};

} // namespace kivorel
