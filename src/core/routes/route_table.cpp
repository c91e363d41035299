/*
 * Turns a route name and loosely typed arguments into a page URL with checked initial properties.
 * The static table gives each route a Row, and each Row lists the Args its argument map must hold.
 * generateRoute finds the row, runs each value through convert, fills in defaults and throws
 * RouteError at the first value that is missing or of the wrong kind. Routes on the plain page go
 * through the same checks, but their properties are then replaced by the route name.
 */
#include "routes/route_table.h"

#include "models/kivorel_detail_model.h"
#include "models/kivorel_detail_view.h"
#include "models/kivorel_plans_model.h"

#include <QJSEngine>
#include <QVariantList>

#include <cmath>
#include <optional>
#include <vector>

namespace kivorel {

namespace {

// A new kind needs a case in both kindName, for the error text, and convert, which otherwise
// refuses its values.
enum class Kind { Text, Truth, Whole, List, ListOfLists, Detail, Plan, GatewayList };

// With the defaults an argument is required, has no fallback and reaches the page. When a value is
// absent the fallback is tried first, so orNone matters only for an argument without one.
struct Arg {
    Arg(const char *k, Kind t, bool none = false, QVariant def = {}, bool given = true)
        : key(k), kind(t), orNone(none), fallback(std::move(def)), givenToPage(given) {}
    // Not owned: the pointer must outlive the table, as the string literals used there do.
    const char *key;
    Kind kind;
    bool orNone;       // none is a valid value
    // An empty QString is still a valid QVariant, so it works as a default; only a QVariant
    // holding no type means there is none.
    QVariant fallback; // used when absent (invalid: no default)
    // False: the value is still required and checked, but left out of the properties.
    bool givenToPage;
};

struct Row {
    Row(const char *n, QUrl p, bool map = false, std::vector<Arg> a = {})
        : name(n), page(std::move(p)), takesMap(map), args(std::move(a)) {}
    const char *name;
    QUrl page;
    // False: the arguments are ignored, apart from the text that "/bests" needs.
    bool takesMap;
    std::vector<Arg> args;
};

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

// A key that is not in the map reads as an invalid variant, so a missing key and an explicit null
// are treated alike.
bool isNone(const QVariant &v) { return !v.isValid() || v.isNull(); }

// The type must match exactly; a QStringList, though convertible, is refused.
bool isList(const QVariant &v) { return v.metaType() == QMetaType::fromType<QVariantList>(); }

// Returns the value in the form the page gets, or nullopt for the wrong kind. Types are compared
// without the conversions QVariant offers, so the text "5" is no whole number and the number 1 is
// no boolean.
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
            // 3.0 passes as 3, while 3.5, NaN and infinities are refused. The bound lies just
            // under 2^53, beyond which a double can no longer hold every integer exactly.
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
        // Checks one level down only: the elements of the inner lists are not looked at, and an
        // empty outer list passes.
        for (const QVariant &e : v.toList())
            if (!isList(e))
                return std::nullopt;
        return v;
    case Kind::Detail: {
        if (v.metaType() == QMetaType::fromType<KivorelDetailRef>()) {
            const auto ref = v.value<KivorelDetailRef>();
            // The variant can have the right type and still hold a null reference, which is
            // refused like a wrong kind.
            if (!ref)
                return std::nullopt;
            auto *view = new KivorelDetailView(ref);
            // The view has no parent and no C++ owner here; this lets the JavaScript engine
            // collect it once nothing refers to it.
            QJSEngine::setObjectOwnership(view, QJSEngine::JavaScriptOwnership);
            return QVariant::fromValue(view);
        }
        // A view that already exists is passed on as it is, with its ownership untouched.
        if (v.canConvert<QObject *>())
            if (auto *view = qobject_cast<KivorelDetailView *>(v.value<QObject *>()))
                return QVariant::fromValue(view);
        return std::nullopt;
    }
    case Kind::Plan:
        if (v.metaType() == QMetaType::fromType<Plans>())
            return v;
        return std::nullopt;
    case Kind::GatewayList:
        // Two forms are accepted and neither is turned into the other, so a receiver may see a
        // std::vector or a QVariantList. One element of another type refuses the whole list.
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

const std::vector<Row> &table()
{
    using K = Kind;
    // Built on the first call and shared afterwards. Row fields are name, page, takes a map,
    // arguments; the flags in an argument are "none allowed", default, "given to page".
    static const std::vector<Row> rows{
        {"/", routes::kSplashPage},
        {"/forgot", routes::kPlainPage},
        {"/landing", routes::kLandingPage},
        {"/noInternet", routes::kNoInternetPage},
        {"/userprofile", routes::kPlainPage},
        {"/edit-userprofile", routes::kPlainPage},
        {"/edit-password", routes::kPlainPage},
        {"/home", routes::kPlainPage},
        {"/detail", routes::kPlainPage, true, {{"postID", K::Text}, {"isLoggedIn", K::Truth}}},
        {"/comments", routes::kPlainPage, true, {{"postID", K::Text}, {"isLoggedIn", K::Truth}}},
        {"/query", routes::kPlainPage, true, {{"title", K::Text}}},
        {"/trailer", routes::kTrailerPage, true, {{"data", K::Text}, {"movieName", K::Text}}},
        {"/player",
         routes::kPlayPage,
         true,
         {{"data", K::List},
          {"movieName", K::Text},
          {"startIndex", K::Whole, true},
          {"startFrom", K::Text, true},
          {"postID", K::Text},
          {"seasonIndex", K::Text, true},
          {"fromPage", K::Text, true},
          {"allData", K::Detail}}},
        {"/seasons",
         routes::kPlainPage,
         true,
         {{"series", K::ListOfLists},
          {"movieName", K::Text},
          {"imageURL", K::Text},
          {"coverURL", K::Text},
          {"lastEpisode", K::Truth},
          {"postID", K::Text},
          {"allData", K::Detail}}},
        {"/episodes",
         routes::kPlainPage,
         true,
         {{"series", K::List},
          {"movieName", K::Text},
          {"imageURL", K::Text, false, {}, false},
          {"coverURL", K::Text},
          {"lastEpisode", K::Truth},
          {"postID", K::Text},
          {"seasonIndex", K::Text},
          {"allData", K::Detail}}},
        {"/buy-plan", routes::kPlainPage},
        {"/checkout",
         routes::kPlainPage,
         true,
         {{"plan", K::Plan}, {"domain", K::Text}, {"gateways", K::GatewayList, true}}},
        {"/search-options", routes::kPlainPage},
        {"/public-watchlist", routes::kPlainPage},
        {"/tickets", routes::kPlainPage},
        {"/bests", routes::kPlainPage}, // text argument, checked below
        {"/request-movies", routes::kPlainPage},
        {"/casts", routes::kPlainPage},
        {"/notifications", routes::kPlainPage},
        {"/chat",
         routes::kPlainPage,
         true,
         {{"ticketID", K::Text, false, QString()},
          {"userID", K::Text, false, QString()},
          {"canSendMessage", K::Truth, false, false},
          {"departmentName", K::Text, true}}},
        {"/genre-details",
         routes::kPlainPage,
         true,
         {{"genreSlug", K::Text, false, QString()},
          {"genreCategory", K::Text, false, QString()},
          {"genreImage", K::Text, false, {}, false}}},
        {"/edit-public-watchlist", routes::kPlainPage, true, {{"listID", K::Text, true}, {"searchType", K::Text, true}}},
    };
    return rows;
}

} // namespace

RouteSpec generateRoute(const QString &name, const QVariant &arguments)
{
    for (const Row &row : table()) {
        if (name != QLatin1String(row.name))
            continue;
        RouteSpec spec{name, row.page, {}, true};
        // This route takes a bare text instead of a map, so no Arg can describe it.
        if (name == QLatin1String("/bests")) {
            if (arguments.metaType() != QMetaType::fromType<QString>())
                throw RouteError("/bests: the argument must be a text");
            spec.properties.insert(QStringLiteral("action"), arguments);
        }
        if (row.takesMap) {
            if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
                throw RouteError(std::string(row.name) + ": the arguments must be a map");
            const QVariantMap map = arguments.toMap();
            // Arguments are checked in table order, so the first bad one names the error. Keys in
            // the map that the row does not list are ignored.
            for (const Arg &arg : row.args) {
                const QVariant value = map.value(QLatin1String(arg.key));
                QVariant checked;
                // For "/chat" without "canSendMessage" the fallback false is used; without
                // "departmentName" the value stays invalid and is accepted; without "postID" the
                // "/player" route throws.
                if (isNone(value)) {
                    if (arg.fallback.isValid())
                        checked = arg.fallback;
                    else if (!arg.orNone)
                        throw RouteError(std::string(row.name) + ": \"" + arg.key + "\" is missing");
                } else {
                    const auto converted = convert(value, arg.kind);
                    if (!converted)
                        throw RouteError(std::string(row.name) + ": \"" + arg.key + "\" must be " + kindName(arg.kind));
                    checked = *converted;
                }
                // An optional argument that is absent is still inserted, holding an invalid
                // variant, so the key exists in the properties.
                if (arg.givenToPage)
                    spec.properties.insert(QLatin1String(arg.key), checked);
            }
        }
        // Assigned, not inserted: whatever the checks collected is dropped. It comes after them so
        // that bad arguments fail on plain pages too.
        if (row.page == routes::kPlainPage)
            spec.properties = {{QStringLiteral("routeName"), name}};
        return spec;
    }
    // An unknown name does not throw and its arguments are not examined; callers can tell it by
    // defined being false.
    return RouteSpec{name, routes::kUndefinedPage, {{QStringLiteral("routeName"), name}}, false};
}

} // namespace kivorel
