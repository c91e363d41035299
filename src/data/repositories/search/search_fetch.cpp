/*
 * Builds the search path, runs the request and reads the result page. needsFullSearch chooses
 * between two endpoints by comparing the query with the default filters, and kivorelSearchPath
 * then appends the filters that are set, whichever endpoint was chosen. The default years live in
 * shared globals that are read anew for each search, so changing them also changes which queries
 * count as unfiltered.
 */
#include "data/repositories/search/search_fetch.h"

#include "core/json/fetch_error.h"
#include "core/net/api_base_core.h"
#include "data/models/search_globals.h"
#include "data/repositories/query_encoding.h"

#include <stdexcept>

namespace kivorel::search {

// One home for the default years: the filter globals the dialogs reset to.
SearchDefaults searchDefaults() { return {defaultYearsofmin.toStdString(), defaultYearsofmax.toStdString()}; }

// A year left unset keeps its current value, so one bound can be changed alone.
void setSearchDefaults(SearchDefaults defaults)
{
    if (defaults.yearsofmin)
        defaultYearsofmin = QString::fromStdString(*defaults.yearsofmin);
    if (defaults.yearsofmax)
        defaultYearsofmax = QString::fromStdString(*defaults.yearsofmax);
}

// A filter counts as soon as it has a value, even an empty text.
bool needsFullSearch(const SearchQuery &q, const SearchDefaults &d)
{
    for (const Opt *o : {&q.searchOrder, &q.searchNetwork, &q.searchLanguage, &q.advsqulity, &q.agecat, &q.advscountry,
                         &q.advscountry_not, &q.metascore, &q.searchEncoder, &q.ThreeD, &q.FourK, &q.searchPosttype,
                         &q.dubbing, &q.subtitle, &q.online, &q.advsgenre})
        if (o->has_value())
            return true;
    // An unset rating differs from these defaults too, so a query must carry "0" and "10" to stay
    // with the fast search.
    if (q.maxadvsimdbrate != Opt("10") || q.minadvsimdbrate != Opt("0"))
        return true;
    if (q.yearsofmax != d.yearsofmax || q.yearsofmin != d.yearsofmin)
        return true;
    // Either of these alone does not force the full search, though it is still sent in the path.
    return q.onlinePlay.has_value() && q.suggestions.has_value();
}

// Example with default filters: text "a b", page 1 and no page size start as
// "search_fast?text=a%20b&page=1&per_page=18", and the loop then adds "&txt=a%20b" and the ratings
// and years. The full search can do without a text; the fast one throws.
std::string kivorelSearchPath(const SearchQuery &q, const SearchDefaults &d)
{
    const int perPage = q.per_page.value_or(18);
    std::string path;
    if (needsFullSearch(q, d)) {
        path = "search?page=" + std::to_string(q.page) + "&per_page=" + std::to_string(perPage);
    } else {
        if (!q.text)
            throw std::invalid_argument("The fast search needs a text");
        path = "search_fast?text=" + encodeQueryValue(*q.text) + "&page=" + std::to_string(q.page)
               + "&per_page=" + std::to_string(perPage);
    }
    const std::pair<const char *, const Opt *> pairs[] = {
        {"txt", &q.text},
        {"sorder", &q.searchOrder},
        {"search_network", &q.searchNetwork},
        {"search_language", &q.searchLanguage},
        {"advsqulity", &q.advsqulity},
        {"agecat", &q.agecat},
        {"advscountry", &q.advscountry},
        {"advscountry_not", &q.advscountry_not},
        {"metascore", &q.metascore},
        {"search_encoder", &q.searchEncoder},
        {"3d", &q.ThreeD},
        {"4k", &q.FourK},
        {"minadvsimdbrate", &q.minadvsimdbrate},
        {"maxadvsimdbrate", &q.maxadvsimdbrate},
        {"yearsofmin", &q.yearsofmin},
        {"yearsofmax", &q.yearsofmax},
        {"search_posttype", &q.searchPosttype},
        {"dubbing", &q.dubbing},
        {"subtitle", &q.subtitle},
        {"online", &q.online},
        {"advsgenre", &q.advsgenre},
        {"suggestions", &q.suggestions},
        {"online_play", &q.onlinePlay},
    };
    for (const auto &[key, value] : pairs)
        if (value->has_value())
            path += std::string("&") + key + "=" + encodeQueryValue(**value);
    return path;
}

KivorelSearchResponseModel kivorelSearchFromAnswer(json::MaybeAnswer answer)
{
    // contains() comes before operator[], which would insert a null under a missing key of this
    // non-const object.
    if (!answer || !answer->body.is_object() || !answer->body.contains("results")
        || !answer->body["results"].is_array())
        throw json::FetchError::expectedListAndTotal();
    return KivorelSearchResponseModel::fromJson(answer->body);
}

QCoro::Task<KivorelSearchResponseModel> kivorelSearchData(SearchQuery q)
{
    const std::string path = kivorelSearchPath(q, searchDefaults());
    auto api = ApiBaseCore::create();
    auto response = co_await api.getHTTP(QString::fromStdString(path));
    json::MaybeAnswer answer;
    // A body that could not be parsed is treated like no answer, so kivorelSearchFromAnswer
    // reports both with the same error.
    if (response && !response->json.is_discarded())
        answer = json::ApiAnswer{response->status, std::move(response->json)};
    co_return kivorelSearchFromAnswer(std::move(answer));
}

} // namespace kivorel::search
