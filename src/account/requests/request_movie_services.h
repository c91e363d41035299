#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_request_movie_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::account {

inline constexpr const char *kCreateRequestPath = "createRequest";

// The body of a new request: "title", "release", "type" and "imdb_id", trimmed.
json::Json requestBody(const QString &imdb, const QString &release, const QString &title, const QString &type);

// The answer read when the status is 200; anything else gives an empty answer (no flag,
// no message). A 200 answer that is not an object, or of the wrong form, throws.
KivorelRequestMovieModel requestFromAnswer(const json::MaybeAnswer &answer);

// Sends the title request form.
class RequestMovieServices {
public:
    // POST "createRequest"; never no value. The HTTP core's exceptions pass.
    QCoro::Task<KivorelRequestMovieModel> sendRequest(QString imdb, QString release, QString title, QString type);
};

inline const state::Provider<std::shared_ptr<RequestMovieServices>> requestResponseServiceProvider{
    {.name = "requestResponseServiceProvider"}, [] { return std::make_shared<RequestMovieServices>(); }};

} // namespace kivorel::account
