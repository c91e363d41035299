/*
 * Supplies three argument checks and hands them to the page registry, one for each argument kind.
 * A check returns the value the page may receive, or nullopt to refuse it; the plan and gateway
 * checks pass the value on unchanged, while the title check rewraps it.
 */
#include "data/data_module.h"

#include "core/pages/page_registry.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_detail_view.h"
#include "data/models/kivorel_plans_model.h"

#include <vector>

namespace kivorel::data {

namespace {

std::optional<QVariant> checkTitleArg(const QVariant &v)
{
    // The shared record itself: a view object made here would outlive a page that is
    // never shown (nothing owns it until QML wraps it).
    KivorelDetailRef ref;
    // A ref and a QML view both come out as a KivorelDetailRef; a null ref or some other QObject
    // leaves ref empty and is refused.
    if (v.metaType() == QMetaType::fromType<KivorelDetailRef>())
        ref = v.value<KivorelDetailRef>();
    else if (v.canConvert<QObject *>())
        if (auto *view = qobject_cast<KivorelDetailView *>(v.value<QObject *>()))
            ref = view->shared();
    return ref ? std::optional<QVariant>(QVariant::fromValue(ref)) : std::nullopt;
}

std::optional<QVariant> checkPlanArg(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Plans>() ? std::optional<QVariant>(v) : std::nullopt;
}

std::optional<QVariant> checkGatewaysArg(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<std::vector<Gateways>>())
        return v;
    if (v.metaType() != QMetaType::fromType<QVariantList>())
        return std::nullopt;
    // One element of another type refuses the whole list, while an empty list passes.
    for (const QVariant &e : v.toList())
        if (e.metaType() != QMetaType::fromType<Gateways>())
            return std::nullopt;
    return v;
}

} // namespace

void install()
{
    auto &r = pages::PageRegistry::instance();
    r.setKindCheck(pages::ArgKind::Detail, checkTitleArg);
    r.setKindCheck(pages::ArgKind::Plan, checkPlanArg);
    r.setKindCheck(pages::ArgKind::GatewayList, checkGatewaysArg);
}

} // namespace kivorel::data
