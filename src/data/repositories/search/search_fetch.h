#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_search_response_model.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace kivorel::search {

using Opt = std::optional<std::string>;

// Every value of a title search; none = not given (an empty text is given).
struct SearchQuery {
    Opt FourK, ThreeD, advscountry, advsgenre, advsqulity, agecat, dubbing, maxadvsimdbrate, metascore, minadvsimdbrate,
        online, searchEncoder, searchLanguage, searchNetwork, searchOrder, searchPosttype, subtitle, text, yearsofmax,
        yearsofmin;
    int page = 1;
    Opt advscountry_not, onlinePlay, suggestions;
    std::optional<int> per_page;
};

// The default year range of the filters (the home payload's "years_min" and
// "years_max", kept in defaultYearsofmin/max); a search with exactly these years
// may take the fast path. setSearchDefaults leaves an absent year as it was.
struct SearchDefaults {
    Opt yearsofmin;
    Opt yearsofmax;
};
SearchDefaults searchDefaults();
void setSearchDefaults(SearchDefaults defaults);

// True when the query needs the filtered "search" endpoint.
bool needsFullSearch(const SearchQuery &q, const SearchDefaults &defaults);
// The request path, relative to the service address. Throws std::invalid_argument
// for a fast search without a text.
std::string kivorelSearchPath(const SearchQuery &q, const SearchDefaults &defaults);
// Reads the answer; throws json::FetchError / json::ReadError.
KivorelSearchResponseModel kivorelSearchFromAnswer(json::MaybeAnswer answer);

QCoro::Task<KivorelSearchResponseModel> kivorelSearchData(SearchQuery q);

} // namespace kivorel::search
