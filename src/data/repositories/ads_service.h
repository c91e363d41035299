#pragma once

#include "core/json/api_answer.h"
#include "data/models/ad_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace kivorel {

// The pre-roll advert of a title and the report of its view.
class AdsService {
public:
    // The first advert, in the answer's order, that is active and whose type is "all"
    // (exactly) or, ignoring case, the content type ("movie" or "series").
    static std::optional<AdModel> chooseAd(const std::vector<AdModel> &ads, const std::string &contentType);
    // The relative path of the request; the post id is percent-encoded.
    static std::string adsPath(const QString &postId);
    // Signed out: nothing, and no request. Every failure gives nothing (and is logged).
    static QCoro::Task<std::optional<AdModel>> fetchAds(QString postId, QString contentType);
    // POST "adsViews" {"user_id", "ads_name", "platform": "windows"}; true for status 200.
    // Never throws.
    static QCoro::Task<bool> trackAdView(QString name);
    static std::optional<AdModel> adFromAnswer(const json::MaybeAnswer &answer, const std::string &contentType);
};

} // namespace kivorel
