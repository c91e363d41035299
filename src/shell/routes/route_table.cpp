#include "routes/route_table.h"

#include "models/kivorel_detail_model.h"
#include "models/kivorel_detail_view.h"
#include "models/kivorel_plans_model.h"
#include "pages/page_registry.h"
#include "shell_module.h"

#include <QVariantList>

#include <cmath>
#include <optional>
#include <vector>

namespace kivorel {

namespace {

using Kind = pages::ArgKind;
using pages::PageArg;
using pages::PageEntry;

const char *kindName(Kind k)
{
    switch (k) {
    case Kind::Text: return "a text";
    case Kind::Truth: return "a boolean";
    case Kind::Whole: return "a whole number";
    case Kind::List: return "a list";
    case Kind::ListOfLists: return "a list of lists";
    case Kind::Detail: return "a title record";
    case Kind::Plan: return "a plan";
    case Kind::GatewayList: return "a list of gateways";
    }
    return "?";
}

bool isNone(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool isList(const QVariant &v) { return v.metaType() == QMetaType::fromType<QVariantList>(); }

std::optional<QVariant> convert(const QVariant &v, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        if (v.metaType() == QMetaType::fromType<QString>())
            return v;
        return std::nullopt;
    case Kind::Truth:
        if (v.metaType() == QMetaType::fromType<bool>())
            return v;
        return std::nullopt;
    case Kind::Whole: {
        const int id = v.metaType().id();
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::ULongLong)
            return QVariant(v.toLongLong());
        if (id == QMetaType::Double) { // QML numbers
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
                return QVariant(qlonglong(d));
        }
        return std::nullopt;
    }
    case Kind::List:
        return isList(v) ? std::optional<QVariant>(v) : std::nullopt;
    case Kind::ListOfLists:
        if (!isList(v))
            return std::nullopt;
        for (const QVariant &e : v.toList())
            if (!isList(e))
                return std::nullopt;
        return v;
    case Kind::Detail: {
        // The shared record itself: a view object made here would outlive a route
        // that is never shown (nothing owns it until QML wraps it).
        KivorelDetailRef ref;
        if (v.metaType() == QMetaType::fromType<KivorelDetailRef>())
            ref = v.value<KivorelDetailRef>();
        else if (v.canConvert<QObject *>())
            if (auto *view = qobject_cast<KivorelDetailView *>(v.value<QObject *>()))
                ref = view->shared();
        return ref ? std::optional<QVariant>(QVariant::fromValue(ref)) : std::nullopt;
    }
    case Kind::Plan:
        if (v.metaType() == QMetaType::fromType<Plans>())
            return v;
        return std::nullopt;
    case Kind::GatewayList:
        if (v.metaType() == QMetaType::fromType<std::vector<Gateways>>())
            return v;
        if (!isList(v))
            return std::nullopt;
        for (const QVariant &e : v.toList())
            if (e.metaType() != QMetaType::fromType<Gateways>())
                return std::nullopt;
        return v;
    }
    return std::nullopt;
}

} // namespace

namespace routes {

// The pages of the application's route stack that are not built yet: each keeps
// its arguments here so navigation checks them as it will for the page, and shows
// the plain route page meanwhile. A page library's own entry replaces its row.
void registerTable()
{
    using K = Kind;
    auto &r = pages::PageRegistry::instance();
    const auto row = [&r](const char *name, QUrl page, bool map = false, std::vector<PageArg> args = {}) {
        r.add(PageEntry{.route = QLatin1String(name), .page = std::move(page), .takesMap = map, .args = std::move(args)});
    };
    // The shell opens these for a signed-in user only.
    const auto signedInRow = [&r](const char *name) {
        r.add(PageEntry{.route = QLatin1String(name), .needsSession = true});
    };
    row("/", kSplashPage);
    row("/forgot", {});
    row("/landing", kLandingPage);
    row("/noInternet", kNoInternetPage);
    row("/userprofile", {});
    signedInRow("/edit-userprofile");
    row("/edit-password", {});
    row("/home", {});
    row("/detail", {}, true, {{"postID", K::Text}, {"isLoggedIn", K::Truth}});
    row("/comments", {}, true, {{"postID", K::Text}, {"isLoggedIn", K::Truth}});
    row("/query", {}, true, {{"title", K::Text}});
    row("/seasons", {}, true,
        {{"series", K::ListOfLists},
         {"movieName", K::Text},
         {"imageURL", K::Text},
         {"coverURL", K::Text},
         {"lastEpisode", K::Truth},
         {"postID", K::Text},
         {"allData", K::Detail}});
    row("/episodes", {}, true,
        {{"series", K::List},
         {"movieName", K::Text},
         {"imageURL", K::Text, false, {}, false},
         {"coverURL", K::Text},
         {"lastEpisode", K::Truth},
         {"postID", K::Text},
         {"seasonIndex", K::Text},
         {"allData", K::Detail}});
    signedInRow("/buy-plan");
    row("/checkout", {}, true, {{"plan", K::Plan}, {"domain", K::Text}, {"gateways", K::GatewayList, true}});
    row("/search-options", {});
    row("/public-watchlist", {});
    row("/tickets", {});
    row("/bests", {}); // text argument, checked below
    row("/request-movies", {});
    row("/casts", {});
    signedInRow("/notifications");
    row("/chat", {}, true,
        {{"ticketID", K::Text, false, QString()},
         {"userID", K::Text, false, QString()},
         {"canSendMessage", K::Truth, false, false},
         {"departmentName", K::Text, true}});
    row("/genre-details", {}, true,
        {{"genreSlug", K::Text, false, QString()},
         {"genreCategory", K::Text, false, QString()},
         {"genreImage", K::Text, false, {}, false}});
    row("/edit-public-watchlist", {}, true, {{"listID", K::Text, true}, {"searchType", K::Text, true}});
}

} // namespace routes

RouteSpec generateRoute(const QString &name, const QVariant &arguments)
{
    shell::registerPages();
    const PageEntry *row = pages::PageRegistry::instance().find(name);
    if (row && !row->screenOnly) {
        const std::string rowName = name.toStdString();
        RouteSpec spec{name, row->page.isEmpty() ? routes::kPlainPage : row->page, {}, true};
        if (name == QLatin1String("/bests")) {
            if (arguments.metaType() != QMetaType::fromType<QString>())
                throw RouteError("/bests: the argument must be a text");
            spec.properties.insert(QStringLiteral("action"), arguments);
        }
        if (row->takesMap) {
            if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
                throw RouteError(rowName + ": the arguments must be a map");
            const QVariantMap map = arguments.toMap();
            for (const PageArg &arg : row->args) {
                const std::string key = arg.key.toStdString();
                const QVariant value = map.value(arg.key);
                QVariant checked;
                if (isNone(value)) {
                    if (arg.fallback.isValid())
                        checked = arg.fallback;
                    else if (!arg.orNone)
                        throw RouteError(rowName + ": \"" + key + "\" is missing");
                } else {
                    const auto converted = convert(value, arg.kind);
                    if (!converted)
                        throw RouteError(rowName + ": \"" + key + "\" must be " + kindName(arg.kind));
                    checked = *converted;
                }
                if (arg.givenToPage)
                    spec.properties.insert(arg.key, checked);
            }
        }
        if (spec.page == routes::kPlainPage)
            spec.properties = {{QStringLiteral("routeName"), name}};
        return spec;
    }
    return RouteSpec{name, routes::kUndefinedPage, {{QStringLiteral("routeName"), name}}, false};
}

} // namespace kivorel
