/*
 * Ties JSON keys to the members of the plan types and reads all three through the generic
 * json::read. The Fields specialisations stand before the fromJson bodies because a specialisation
 * must be declared before the code that would instantiate it.
 */
#include "data/models/kivorel_plans_model.h"

namespace kivorel::json {

// This list is visible in this file only, so other code has to read a plan through
// Plans::fromJson, not json::read.
template <>
struct Fields<Plans> {
    using R = Plans;
    // The keys are spelled out since they differ from the members, as with "plan_top" and planTop.
    static constexpr auto list = std::tuple{opt("ID", &R::id),
                                            opt("name", &R::name),
                                            opt("time", &R::time),
                                            opt("price", &R::price),
                                            opt("disprice", &R::disprice),
                                            opt("plan_top", &R::planTop),
                                            opt("offer", &R::offer),
                                            opt("offer_price", &R::offerPrice),
                                            opt("offer_date", &R::offerDate),
                                            opt("enable", &R::enable)};
};

template <>
struct Fields<Gateways> {
    using R = Gateways;
    static constexpr auto list = std::tuple{opt("key", &R::key), opt("name", &R::name)};
};

// Comes after the lists for Plans and Gateways, whose vectors it refers to.
template <>
struct Fields<KivorelPlansModel> {
    using R = KivorelPlansModel;
    static constexpr auto list = std::tuple{opt("subscription_message", &R::subscriptionMessage),
                                            opt("subscription_date", &R::subscriptionDate),
                                            opt("subscription_status", &R::subscriptionStatus),
                                            opt("vip_message", &R::vipMessage),
                                            opt("plans", &R::plans),
                                            opt("domain", &R::domain),
                                            opt("gateways", &R::gateways)};
};

} // namespace kivorel::json

namespace kivorel {
Plans Plans::fromJson(const json::Json &j) { return json::read<Plans>(j); }
Gateways Gateways::fromJson(const json::Json &j) { return json::read<Gateways>(j); }
KivorelPlansModel KivorelPlansModel::fromJson(const json::Json &j) { return json::read<KivorelPlansModel>(j); }
} // namespace kivorel
