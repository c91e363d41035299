/*
 * Maps the user summary and its nested remaining time from JSON, and picks the name to show. The
 * two Fields specialisations pair JSON keys with members, and json::read uses them to fill the
 * structs. They stand above the fromJson bodies because C++ wants a specialisation declared before
 * the use that would instantiate it. All keys are optional, so users of the model must test a
 * member before reading it.
 */
#include "data/models/kivorel_user_detail_model.h"

namespace kivorel::json {
template <>
struct Fields<UserExpirationTime> {
    using R = UserExpirationTime;
    // The member pointer also settles the type to read: these five are whole numbers, held apart
    // so that a missing part is not mistaken for 0.
    static constexpr auto list = std::tuple{opt("d", &R::d), opt("h", &R::h), opt("m", &R::m), opt("s", &R::s),
                                            opt("time", &R::time)};
};
template <>
struct Fields<KivorelUserDetailModel> {
    using R = KivorelUserDetailModel;
    // Keys are matched as spelled, and the spelling is mixed: "userID" and "userIp" beside
    // "login_name". The counts differ in type as well: transactions, wishlist and watchlist are
    // texts, while comments and "req_count" are integers.
    static constexpr auto list = std::tuple{opt("userID", &R::userID),
                                            opt("display_name", &R::displayName),
                                            opt("login_name", &R::loginName),
                                            opt("avatar", &R::avatar),
                                            opt("register_date", &R::registerDate),
                                            opt("login_date", &R::loginDate),
                                            opt("userIp", &R::userIp),
                                            opt("subscription_message", &R::subscriptionMessage),
                                            opt("subscription_date", &R::subscriptionDate),
                                            opt("subscription_date_timestamps", &R::subscriptionDateTimestamps),
                                            opt("subscription_status", &R::subscriptionStatus),
                                            opt("user_expiration_time", &R::userExpirationTime),
                                            opt("start_vip", &R::startVip),
                                            opt("count_transactions", &R::countTransactions),
                                            opt("count_wishlist", &R::countWishlist),
                                            opt("count_watchlist", &R::countWatchlist),
                                            opt("count_comments", &R::countComments),
                                            opt("req_count", &R::reqCount),
                                            opt("mobile", &R::mobile),
                                            opt("status_email_confirm", &R::statusEmailConfirm),
                                            opt("subscription_percentage", &R::subscriptionPercentage)};
};
} // namespace kivorel::json

namespace kivorel {

UserExpirationTime UserExpirationTime::fromJson(const json::Json &j) { return json::read<UserExpirationTime>(j); }
KivorelUserDetailModel KivorelUserDetailModel::fromJson(const json::Json &j)
{
    return json::read<KivorelUserDetailModel>(j);
}

QString KivorelUserDetailModel::shownName() const
{
    // Presence decides here, not content: a display name that was sent as an empty text is
    // returned as it is, and the login name is used only when the display name was absent or null.
    if (displayName)
        return QString::fromStdString(*displayName);
    if (loginName)
        return QString::fromStdString(*loginName);
    return {};
}

} // namespace kivorel
