/*
 * Builds the JSON body of a title request, posts it and reduces the reply to a model, so that a
 * missing answer or a failed status reaches the form as an empty model.
 */
#include "account/requests/request_movie_services.h"

#include "data/repositories/api_call.h"

namespace kivorel::account {

json::Json requestBody(const QString &imdb, const QString &release, const QString &title, const QString &type)
{
    return json::Json{{"title", title.trimmed().toStdString()},
                      {"release", release.trimmed().toStdString()},
                      {"type", type.toStdString()},
                      {"imdb_id", imdb.trimmed().toStdString()}};
}

KivorelRequestMovieModel requestFromAnswer(const json::MaybeAnswer &answer)
{
    // The missing answer is tested before its status is read. The form reports the empty model as
    // an unknown error.
    if (!answer || answer->status != 200)
        return {};
    return KivorelRequestMovieModel::fromJson(answer->body);
}

// The strings are taken by value, so the coroutine owns them whatever the caller does with its
// own.
QCoro::Task<KivorelRequestMovieModel> RequestMovieServices::sendRequest(QString imdb, QString release, QString title,
                                                                        QString type)
{
    auto post = apiPost(kCreateRequestPath, requestBody(imdb, release, title, type));
    const json::MaybeAnswer answer = co_await std::move(post);
    co_return requestFromAnswer(answer);
}

} // namespace kivorel::account
