/*
 * Fetches the home payload and turns it into its model, keeping a missing answer apart from one of
 * the wrong kind.
 */
#include "data/repositories/splash/app_init_provider.h"

#include "core/json/fetch_error.h"
#include "core/net/api_base_core.h"

namespace kivorel {

KivorelSplashModel kivorelSplashFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer)
        throw json::FetchError::noResponse();
    if (!answer->body.is_object())
        json::failKind(json::Path{}, json::Kind::Object, answer->body);
    return KivorelSplashModel::fromJson(answer->body);
}

QCoro::Task<KivorelSplashModel> kivorelSplashData()
{
    auto api = ApiBaseCore::create();
    const auto response = co_await api.getHTTP(QString::fromLatin1(kSplashPath));
    json::MaybeAnswer answer;
    // A body that did not parse is wrapped as a JSON string, so it is reported as a non-object
    // with its text rather than as no response.
    if (response)
        answer = json::ApiAnswer{response->status, response->json.is_discarded()
                                                       ? nlohmann::json(response->body.toStdString())
                                                       : response->json};
    co_return kivorelSplashFromAnswer(answer);
}

} // namespace kivorel
