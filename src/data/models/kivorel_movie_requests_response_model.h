#pragma once

#include "core/json/json_reader.h"
#include "data/models/kivorel_movie_requests_model.h"

#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// The user's title requests. `status` false means no new request may be sent now,
// and `message` says why.
struct KivorelMovieRequestsResponseModel {
    bool status = false; // only the JSON value true counts
    std::optional<std::string> message; // text form of any value
    std::vector<KivorelMovieRequestsModel> items; // objects of an array; anything else is skipped

    // Fails on a value that is not an object and on an entry of the wrong form.
    static KivorelMovieRequestsResponseModel fromJson(const json::Json &j);
};

} // namespace kivorel
