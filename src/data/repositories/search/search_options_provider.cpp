/*
 * Loads the choices for the search filters. A pick sheet calls searchOptions, which waits on the
 * cached provider; the provider runs the request, and its answer is checked and turned into a
 * record.
 */
#include "data/repositories/search/search_options_provider.h"

#include "core/json/fetch_error.h"
#include "core/ui/busy_overlay.h"
#include "data/repositories/api_call.h"

namespace kivorel::search {

KivorelSearchDataModel kivorelSearchSettingsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer)
        throw json::FetchError::noResponse();
    if (!answer->body.is_object())
        return {};
    return KivorelSearchDataModel::fromJson(answer->body);
}

QCoro::Task<KivorelSearchDataModel> kivorelSearchSettingsData()
{
    BusyOverlay::instance().show();
    const auto answer = co_await apiGet(kSearchOptionsPath);
    co_return kivorelSearchSettingsFromAnswer(answer);
}

QCoro::Task<KivorelSearchDataModel> searchOptions(state::ProviderContainer &container)
{
    try {
        auto pending = container.future(kivorelSearchSettingsDataProvider);
        co_return co_await std::move(pending);
    } catch (...) {
        // Only an answer is kept for the run; a failure would keep every sheet shut.
        container.invalidate(kivorelSearchSettingsDataProvider);
        // The bare throw passes on the original exception with its type, after the failed result
        // has been dropped from the cache.
        throw;
    }
}

} // namespace kivorel::search
