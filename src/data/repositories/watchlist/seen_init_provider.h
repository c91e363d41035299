#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_seen_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// The seen page's filters; an absent one is left out of the request, an empty one is sent empty.
struct SeenFilters {
    std::optional<QString> searchOrder;
    std::optional<QString> advsgenre;
    std::optional<QString> metascore;
    std::optional<QString> minadvsimdbrate;
    std::optional<QString> maxadvsimdbrate;
    std::optional<QString> yearsofmin;
    std::optional<QString> yearsofmax;
    std::optional<QString> dubbing;
    std::optional<QString> subtitle;
};

// One page of the watch history.
struct SeenListResponse {
    std::vector<seen::Result> results;
    int totalPage = 1;
};

// Percent-encodes as a URI component: letters, digits and - _ . ! ~ * ' ( ) stay.
std::string encodeUriComponent(const QString &value);

// "getViewsv2?page=<page>&per_page=18" and the filters present, in a fixed order.
std::string kivorelSeenListPath(int page, const SeenFilters &filters = {});

// No answer or no "results" list throws json::FetchError "Expected a list"; a body that
// is not an object, an element that cannot be read or a "totalpage" that is not a
// decimal integer throws the reader's error.
SeenListResponse kivorelSeenListFromAnswer(const json::MaybeAnswer &answer);

// GET of that path through the HTTP core (its exceptions pass).
QCoro::Task<SeenListResponse> kivorelSeenListData(int page, SeenFilters filters = {});

} // namespace kivorel
