#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_search_data_model.h"

#include <qcoro/qcorotask.h>

namespace kivorel::search {

inline constexpr const char *kSearchOptionsPath = "advancedSearchData";

// The record of a decoded answer: a map is read (its reader's errors pass), any other
// body gives every list none. No answer throws json::FetchError "No response".
KivorelSearchDataModel kivorelSearchSettingsFromAnswer(const json::MaybeAnswer &answer);

// Shows the busy overlay, then GET "advancedSearchData" (the HTTP core dismisses the
// overlay). Throws for no answer, a badly typed option or the core's exceptions.
QCoro::Task<KivorelSearchDataModel> kivorelSearchSettingsData();

// Fetched at the first pick sheet and kept for the run once it answered.
inline const state::FutureProvider<KivorelSearchDataModel>
    kivorelSearchSettingsDataProvider{{.name = "kivorelSearchSettingsDataProvider"}, &kivorelSearchSettingsData};

// What a pick sheet awaits: the kept record, or the fetch it starts or joins. A failure
// is not kept: it is raised to the caller and the next call asks the service again.
QCoro::Task<KivorelSearchDataModel> searchOptions(state::ProviderContainer &container);

} // namespace kivorel::search
