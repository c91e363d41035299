#include "models/kivorel_transactions_model.h"

namespace kivorel::json {

template <> struct Fields<PaymentResult> {
    using R = PaymentResult;
    static constexpr auto list = std::tuple{
        req("amount", &R::amount), req("status_text", &R::statusText), req("status_color", &R::statusColor),
        req("code", &R::code), req("date", &R::date)};
};

template <> struct Fields<KivorelTransactionsModel> {
    using R = KivorelTransactionsModel;
    static constexpr auto list = std::tuple{req("totalpage", &R::totalpage), req("results", &R::results)};
};

} // namespace kivorel::json

namespace kivorel {
PaymentResult PaymentResult::fromJson(const json::Json &j) { return json::read<PaymentResult>(j); }
KivorelTransactionsModel KivorelTransactionsModel::fromJson(const json::Json &j)
{
    return json::read<KivorelTransactionsModel>(j);
}
} // namespace kivorel
