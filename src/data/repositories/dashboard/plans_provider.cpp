/*
 * Fetches the plan catalogue and checks discount codes over HTTP, and turns the catalogue into
 * maps and lists for QML. Both requests leave the reading of the answer to the fetch functions, so
 * this code only waits and converts. The small helpers before plansToQml carry an absent value
 * over as an invalid QVariant, not as an empty text, 0 or false.
 */
#include "data/repositories/dashboard/plans_provider.h"

#include "core/net/api_diagnostics.h"
#include "data/repositories/api_call.h"
#include "data/repositories/dashboard/discount_fetch.h"
#include "data/repositories/dashboard/plans_fetch.h"

#include <QVariantMap>

namespace kivorel {

QCoro::Task<KivorelPlansModel> kivorelPlansData()
{
    const auto answer = co_await apiGet(kPlansPath);
    co_return kivorelPlansFromAnswer(answer);
}

// The parameters are taken by value because the coroutine may outlive the caller's own strings
// while it waits for the answer.
QCoro::Task<std::optional<KivorelDiscountResponseModel>> kivorelDiscount(QString code, QString userId,
                                                                         std::optional<QString> planId)
{
    std::optional<std::string> plan;
    if (planId)
        plan = planId->toStdString();
    // A discount code is the user's own: the call stays out of the diagnostics lines.
    diagnostics::keepPathUnlogged(QString::fromLatin1(kDiscountPath));
    // The temporary strings live until discountBody returns, and it copies them into the JSON, so
    // its string views never dangle.
    const auto answer = co_await apiPost(kDiscountPath,
                                         discountBody(code.toStdString(), userId.toStdString(), std::move(plan)));
    co_return discountFromAnswer(answer);
}

namespace {
// An invalid QVariant reaches QML as undefined, which a page can tell from an empty text.
QVariant text(const std::optional<std::string> &t) { return t ? QVariant(QString::fromStdString(*t)) : QVariant(); }
QVariant number(const std::optional<json::Number> &n)
{
    if (!n)
        return {};
    // Whole numbers stay integers and the rest become doubles: 5 goes out as the integer 5, 4.5 as
    // a double. The check must come first, as std::get throws when the variant holds another type.
    if (n->isInteger())
        return qlonglong(std::get<std::int64_t>(n->value));
    return n->toDouble();
}
QVariant truth(const std::optional<bool> &b) { return b ? QVariant(*b) : QVariant(); }
} // namespace

QVariant plansToQml(const KivorelPlansModel &m)
{
    QVariantMap out{{QStringLiteral("subscriptionMessage"), text(m.subscriptionMessage)},
                    {QStringLiteral("subscriptionDate"), text(m.subscriptionDate)},
                    {QStringLiteral("subscriptionStatus"), text(m.subscriptionStatus)},
                    {QStringLiteral("vipMessage"), text(m.vipMessage)},
                    {QStringLiteral("domain"), text(m.domain)}};
    // An absent list leaves its key out, while an empty one gives an empty list, so a page can
    // tell the two apart. The text fields above differ: their keys are there even when the value
    // is not.
    if (m.plans) {
        QVariantList plans;
        for (const auto &p : *m.plans)
            plans.push_back(QVariantMap{{QStringLiteral("id"), text(p.id)},
                                        {QStringLiteral("name"), text(p.name)},
                                        {QStringLiteral("time"), text(p.time)},
                                        {QStringLiteral("price"), number(p.price)},
                                        {QStringLiteral("disprice"), number(p.disprice)},
                                        {QStringLiteral("planTop"), text(p.planTop)},
                                        {QStringLiteral("offer"), truth(p.offer)},
                                        {QStringLiteral("offerPrice"), text(p.offerPrice)},
                                        {QStringLiteral("offerDate"), text(p.offerDate)},
                                        {QStringLiteral("enable"), truth(p.enable)}});
        out.insert(QStringLiteral("plans"), plans);
    }
    if (m.gateways) {
        QVariantList gateways;
        for (const auto &g : *m.gateways)
            gateways.push_back(
                QVariantMap{{QStringLiteral("key"), text(g.key)}, {QStringLiteral("name"), text(g.name)}});
        out.insert(QStringLiteral("gateways"), gateways);
    }
    return out;
}

} // namespace kivorel
