#pragma once

// Arguments that open a registered page: the empty value of each argument's kind,
// for tests that open every page of the registry.
#include "core/pages/page_registry.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_plans_model.h"

#include <QVariantMap>

#include <memory>
#include <vector>

namespace kivorel::test {

inline QVariant emptyValueOf(pages::ArgKind kind)
{
    using K = pages::ArgKind;
    switch (kind) {
    case K::Text:
        return QString();
    case K::Truth:
        return false;
    case K::Whole:
        return 0;
    case K::List:
    case K::ListOfLists:
        return QVariantList{};
    case K::Detail:
        return QVariant::fromValue(std::make_shared<KivorelDetailModel>());
    case K::Plan:
        return QVariant::fromValue(Plans{});
    case K::GatewayList:
        return QVariant::fromValue(std::vector<Gateways>{});
    }
    return {};
}

// Every argument the page needs on that stack (none with a default or that may be
// none), the given values first.
inline QVariantMap neededArguments(const pages::PageEntry &entry, pages::Stack stack, const QVariantMap &given = {})
{
    QVariantMap map = given;
    for (const pages::PageArg &arg : entry.args) {
        const bool needed = !arg.fallback.isValid() && !arg.orNone && (arg.givenToPage || stack == pages::Stack::Route);
        if (needed && !map.contains(arg.key))
            map.insert(arg.key, emptyValueOf(arg.kind));
    }
    return map;
}

// The arguments in the form the stack gives them: a map, the one text of a route that
// takes a text, or nothing for a route that reads none.
inline QVariant shapedFor(const pages::PageEntry &entry, pages::Stack stack, const QVariantMap &map)
{
    if (stack == pages::Stack::Screen || entry.takesMap)
        return map;
    if (entry.takesText && !entry.args.empty())
        return map.value(entry.args.front().key);
    return {};
}

inline QVariant argumentsFor(const pages::PageEntry &entry, pages::Stack stack, const QVariantMap &given = {})
{
    return shapedFor(entry, stack, neededArguments(entry, stack, given));
}

} // namespace kivorel::test
