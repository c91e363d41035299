/*
 * Fetches the user's requests and reads them from the answer. A missing answer and one that is not
 * an object raise the same error, so callers cannot tell the two apart.
 */
#include "data/repositories/requests/movies_requests_provider.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"

namespace kivorel {

KivorelMovieRequestsResponseModel kivorelMoviesRequestsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        throw json::FetchError::expectedMap();
    return KivorelMovieRequestsResponseModel::fromJson(answer->body);
}

QCoro::Task<KivorelMovieRequestsResponseModel> kivorelMoviesRequestsData()
{
    auto request = apiGet(kMoviesRequestsPath);
    const json::MaybeAnswer answer = co_await std::move(request);
    co_return kivorelMoviesRequestsFromAnswer(answer);
}

} // namespace kivorel
