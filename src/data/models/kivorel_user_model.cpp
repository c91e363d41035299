/*
 * Maps the sign-in and password-recovery answers from JSON onto structs. Each Fields
 * specialisation lists the keys of one type, and reading goes down from KivorelUserModel through
 * User to Data, Caps and Allcaps. Two keys need readers of their own: the roles list, and a second
 * spelling of the user id that shares its member with the first.
 */
#include "data/models/kivorel_user_model.h"

namespace kivorel {
namespace {

// "roles": a list taken as it came; elements are not examined, texts kept as text.
void readRoles(const json::Json &v, std::vector<std::string> &out, const json::Path &where)
{
    // The kind is checked first because the loop below would also run over an object and take its
    // values as roles.
    if (!v.is_array())
        json::failKind(where, json::Kind::List, v);
    // Drops whatever out held, so reading into a used vector does not append to it.
    out.clear();
    out.reserve(v.size());
    // A string is copied directly and other kinds go through textForm, so ["subscriber", 3] gives
    // two entries instead of failing.
    for (const auto &e : v)
        out.push_back(e.is_string() ? e.get<std::string>() : json::textForm(e));
}

// "user_id" counts only when "userID" gave nothing.
void readUserIdFallback(const json::Json &v, std::optional<std::int64_t> &out, const json::Path &where)
{
    // With an id already present the value is not looked at, not even for its kind.
    if (out)
        return;
    // From here "user_id" meets the same rules as other optional integers.
    json::readValue(v, out, where);
}

} // namespace
} // namespace kivorel

namespace kivorel::json {
using namespace kivorel::user_model;

template <>
struct Fields<Caps> {
    using R = Caps;
    static constexpr auto list = std::tuple{opt("subscriber", &R::subscriber)};
};
template <>
struct Fields<Allcaps> {
    using R = Allcaps;
    static constexpr auto list = std::tuple{opt("level_0", &R::level0), opt("subscriber", &R::subscriber)};
};
template <>
struct Fields<Data> {
    using R = Data;
    // The password hash and the activation key are checked, never kept.
    static constexpr auto list = std::tuple{opt("ID", &R::id),
                                            opt("user_login", &R::userLogin),
                                            check<R>("user_pass", Kind::Text),
                                            opt("user_nicename", &R::userNicename),
                                            opt("user_email", &R::userEmail),
                                            opt("user_url", &R::userUrl),
                                            opt("user_registered", &R::userRegistered),
                                            check<R>("user_activation_key", Kind::Text),
                                            opt("user_status", &R::userStatus),
                                            opt("display_name", &R::displayName)};
};
template <>
struct Fields<User> {
    using R = User;
    // "ID" here is a json::Number, while the "ID" inside Data is a text, so the two cannot be
    // compared directly. "filter" is kept as raw JSON with no shape imposed on it.
    static constexpr auto list = std::tuple{opt("data", &R::data),
                                            opt("ID", &R::id),
                                            opt("caps", &R::caps),
                                            opt("cap_key", &R::capKey),
                                            custom("roles", &R::roles, &kivorel::readRoles),
                                            opt("allcaps", &R::allcaps),
                                            opt("filter", &R::filter)};
};
template <>
struct Fields<KivorelUserModel> {
    using R = KivorelUserModel;
    // "userID" has to stand before "user_id": both fill R::userID, and the fallback gives way only
    // to a value that is already there. With "userID" 7 and "user_id" 9 the result is 7; with
    // "user_id" 9 alone it is 9.
    static constexpr auto list = std::tuple{opt("user", &R::user),
                                            opt("userID", &R::userID),
                                            custom("user_id", &R::userID, &kivorel::readUserIdFallback),
                                            opt("gender", &R::gender),
                                            opt("avatar", &R::avatar),
                                            opt("token", &R::token),
                                            opt("flag", &R::flag),
                                            opt("message", &R::message)};
};
template <>
struct Fields<ForgotPasswordModel> {
    using R = ForgotPasswordModel;
    // "user_id" is a text with its own member here, unlike the integer that KivorelUserModel
    // keeps.
    static constexpr auto list = std::tuple{opt("flag", &R::flag), opt("user_id", &R::userId),
                                            opt("message", &R::message)};
};
} // namespace kivorel::json

namespace kivorel {
namespace user_model {
Allcaps Allcaps::fromJson(const json::Json &j) { return json::read<Allcaps>(j); }
User User::fromJson(const json::Json &j) { return json::read<User>(j); }
} // namespace user_model

KivorelUserModel KivorelUserModel::fromJson(const json::Json &j) { return json::read<KivorelUserModel>(j); }
ForgotPasswordModel ForgotPasswordModel::fromJson(const json::Json &j) { return json::read<ForgotPasswordModel>(j); }
} // namespace kivorel
