/*
 * Fetches the adverts of a post, picks one of them and reports a view of it. Both coroutines first
 * check that a token is stored, then run the request inside a try, so a failed request ends as a
 * log line and an empty or false result. A fetched answer goes through adFromAnswer, which checks
 * its shape and leaves the choice to chooseAd. The class keeps no state, so calls do not depend on
 * each other.
 */
#include "data/repositories/ads_service.h"

#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "data/repositories/api_call.h"
#include "data/repositories/query_encoding.h"

#include <QDebug>

#include <stdexcept>

namespace kivorel {

namespace {
void debug(const std::string &line) { qDebug().noquote() << QString::fromStdString(line); }
// Changes only A to Z, whatever the locale; the bytes of multi-byte UTF-8 characters stay as they
// are.
std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}
} // namespace

std::optional<AdModel> AdsService::chooseAd(const std::vector<AdModel> &ads, const std::string &contentType)
{
    const std::string wanted = lower(contentType);
    // Order decides, not how exact the match is. For "Movie" with an inactive "all", an active
    // "MOVIE" and an active "all", the second is returned.
    for (const AdModel &ad : ads)
        if (ad.isActive() && (ad.type == "all" || lower(ad.type) == wanted))
            return ad;
    return std::nullopt;
}

std::string AdsService::adsPath(const QString &postId)
{
    return "ads?post_id=" + encodeQueryValue(postId.toStdString());
}

std::optional<AdModel> AdsService::adFromAnswer(const json::MaybeAnswer &answer, const std::string &contentType)
{
    // A body that was not JSON arrives from toAnswer as a string and is turned away here.
    if (!answer || !answer->body.is_array()) {
        debug("AdsService: Invalid response format");
        return std::nullopt;
    }
    // Kept apart from the no-match case below, so the log tells an empty answer from one where
    // nothing fitted.
    if (answer->body.empty()) {
        debug("AdsService: No ads returned from API");
        return std::nullopt;
    }
    // An exception thrown while reading the list is caught in fetchAds, not here.
    const std::vector<AdModel> ads = AdModel::listFromJson(answer->body);
    auto chosen = chooseAd(ads, contentType);
    if (!chosen) {
        debug("AdsService: No matching active ad for content type: " + contentType);
        return std::nullopt;
    }
    debug("AdsService: Found matching ad - " + chosen->name);
    debug("AdsService: Ad video URL: " + chosen->video);
    debug("AdsService: Ad referral URL: " + chosen->referral);
    debug(std::string("AdsService: Ad is skippable: ") + (chosen->isSkippable() ? "true" : "false"));
    debug("AdsService: Full ad data: " + chosen->toJson().dump());
    return chosen;
}

QCoro::Task<std::optional<AdModel>> AdsService::fetchAds(QString postId, QString contentType)
{
    if (!JwtTokenHelper().existJwtToken()) {
        debug("AdsService: No JWT token, skipping ads fetch");
        co_return std::nullopt;
    }
    try {
        auto request = apiGet(adsPath(postId));
        const json::MaybeAnswer answer = co_await std::move(request);
        co_return adFromAnswer(answer, contentType.toStdString());
    } catch (const std::exception &e) {
        debug(std::string("AdsService: Error fetching ads - ") + e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> AdsService::trackAdView(QString name)
{
    if (!JwtTokenHelper().existJwtToken()) {
        debug("AdsService: No JWT token, skipping view tracking");
        co_return false;
    }
    try {
        const auto stored = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId));
        std::optional<long long> userId;
        // Accepts signed and unsigned whole numbers; a stored "42" in quotes or 42.0 leaves userId
        // empty.
        if (stored && stored->is_number_integer())
            userId = stored->get<long long>();
        // The throw lands in the catch below, so without an id the result is false and nothing is
        // posted.
        if (!userId)
            throw std::runtime_error("the stored user id is missing or not a whole number");
        json::Json body{{"user_id", *userId}, {"ads_name", name.toStdString()}, {"platform", "windows"}};
        auto request = apiPost("adsViews", std::move(body));
        const json::MaybeAnswer answer = co_await std::move(request);
        // Exactly 200 counts: a 201 is logged as a failure, and no answer at all is logged with
        // status "null".
        if (answer && answer->status == 200) {
            debug("AdsService: Successfully tracked ad view for: " + name.toStdString());
            co_return true;
        }
        debug("AdsService: Failed to track ad view, status: "
              + (answer ? std::to_string(answer->status) : std::string("null")));
    } catch (const std::exception &e) {
        debug(std::string("AdsService: Error tracking ad view - ") + e.what());
    }
    // Reached both after a refused status and after a caught exception.
    co_return false;
}

} // namespace kivorel
