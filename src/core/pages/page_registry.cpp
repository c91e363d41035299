/*
 * Keeps the pages by route name and turns a route with loosely typed arguments into a page URL
 * with checked properties, or an error text. open() finds the entry, settles the shape of the
 * arguments for the asking stack, refuses undeclared keys, then walks the declared ones applying
 * defaults and kind checks. Record kinds need a converter from setKindCheck() before a value of
 * theirs can pass. Pages::page() brings QML into open() under the screen stack's rules, and
 * Pages::pop() calls through the shared Navigation hooks.
 */
#include "core/pages/page_registry.h"

#include "core/log/app_logger.h"

#include <QFile>
#include <QJSEngine>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPages, "kivorel.pages", QtInfoMsg)

namespace kivorel::pages {

namespace {

// Each text completes the sentence "key" must be ... in the errors of open().
const char *argKindName(ArgKind k)
{
    switch (k) {
    case ArgKind::Text:
        return "a text";
    case ArgKind::Truth:
        return "a boolean";
    case ArgKind::Whole:
        return "a whole number";
    case ArgKind::List:
        return "a list";
    case ArgKind::ListOfLists:
        return "a list of lists";
    case ArgKind::Detail:
        return "a title record";
    case ArgKind::Plan:
        return "a plan";
    case ArgKind::GatewayList:
        return "a list of gateways";
    }
    return "?";
}

// A missing key reads as an invalid variant and a QML null as a null one, so both count as none.
// An empty text is a given value.
bool isNoneArg(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool isListArg(const QVariant &v) { return v.metaType() == QMetaType::fromType<QVariantList>(); }

// The kinds core itself knows; the records' kinds come from setKindCheck.
std::optional<QVariant> convertPlainArg(const QVariant &v, ArgKind kind)
{
    // Types are compared exactly and not converted: the text "5" fails as Whole and the number 1
    // fails as Truth.
    switch (kind) {
    case ArgKind::Text:
        return v.metaType() == QMetaType::fromType<QString>() ? std::optional<QVariant>(v) : std::nullopt;
    case ArgKind::Truth:
        return v.metaType() == QMetaType::fromType<bool>() ? std::optional<QVariant>(v) : std::nullopt;
    case ArgKind::Whole: {
        const int id = v.metaType().id();
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::ULongLong)
            return QVariant(v.toLongLong());
        if (id == QMetaType::Double) { // QML numbers
            // 3.0 becomes 3, while 3.5, NaN and infinity are refused. The bound lies below 2^53
            // (about 9.007e15), up to which a double holds whole numbers exactly, and it keeps the
            // cast in range.
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
                return QVariant(qlonglong(d));
        }
        return std::nullopt;
    }
    case ArgKind::List:
        return isListArg(v) ? std::optional<QVariant>(v) : std::nullopt;
    case ArgKind::ListOfLists:
        if (!isListArg(v))
            return std::nullopt;
        // An empty outer list passes; a single element that is not a list refuses the whole value.
        for (const QVariant &e : v.toList())
            if (!isListArg(e))
                return std::nullopt;
        return v;
    case ArgKind::Detail:
    case ArgKind::Plan:
    case ArgKind::GatewayList:
        break;
    }
    return std::nullopt;
}

QString quotedKey(const QString &key) { return QLatin1Char('"') + key + QLatin1Char('"'); }

} // namespace

PageRegistry &PageRegistry::instance()
{
    static PageRegistry registry;
    return registry;
}

void PageRegistry::add(PageEntry entry)
{
    // Overwriting in place keeps the route's position, so routes() still lists it where it was
    // first added.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const PageEntry &e) { return e.route == entry.route; });
    if (it == m_entries.end())
        m_entries.push_back(std::move(entry));
    else
        *it = std::move(entry);
}

const PageEntry *PageRegistry::find(const QString &route) const
{
    // The pointer leads into m_entries and holds only until the next add(), which may move or
    // overwrite the entries.
    for (const PageEntry &e : m_entries)
        if (e.route == route)
            return &e;
    return nullptr;
}

QStringList PageRegistry::routes() const
{
    QStringList names;
    for (const PageEntry &e : m_entries)
        names.append(e.route);
    return names;
}

// open() looks here first, so a check set for a plain kind replaces convertPlainArg() for that
// kind.
void PageRegistry::setKindCheck(ArgKind kind, KindCheck check) { m_kindChecks[kind] = std::move(check); }

OpenedPage PageRegistry::open(const QString &route, const QVariant &arguments, Stack stack) const
{
    const auto fail = [&route](const QString &why) { return OpenedPage{.error = route + QStringLiteral(": ") + why}; };
    const PageEntry *entry = find(route);
    // A screen-only page asked for on the route stack gets the same answer as a name nobody
    // registered.
    if (!entry || (stack == Stack::Route && entry->screenOnly)) {
        OpenedPage unknown = fail(QStringLiteral("no page has this name"));
        unknown.known = false;
        return unknown;
    }
    OpenedPage out{.page = entry->page};
    // The text is filed under the first declared key and the loop below is skipped: with one
    // argument "id", the text "7" gives {"id": "7"}.
    if (stack == Stack::Route && entry->takesText) {
        if (arguments.metaType() != QMetaType::fromType<QString>())
            return fail(QStringLiteral("the argument must be a text"));
        if (!entry->args.empty())
            out.properties.insert(entry->args.front().key, arguments);
        return out;
    }
    // Such a page opens with no properties: what was passed is ignored, and declared defaults are
    // not applied either.
    if (stack == Stack::Route && !entry->takesMap)
        return out;
    // On the screen stack an invalid variant means no arguments and reads as an empty map; the
    // route stack insists on a map, even an empty one.
    const bool map = arguments.metaType() == QMetaType::fromType<QVariantMap>();
    if (!map && (stack == Stack::Route || arguments.isValid()))
        return fail(QStringLiteral("the arguments must be a map"));

    const QVariantMap given = arguments.toMap();
    // Unknown keys are judged before the declared ones, so a misspelt key is reported by its own
    // name and not as a missing argument.
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        const auto declared = [&](const PageArg &a) { return a.key == it.key(); };
        if (!isNoneArg(it.value()) && std::none_of(entry->args.begin(), entry->args.end(), declared))
            return fail(quotedKey(it.key()) + QStringLiteral(" is not an argument of the page"));
    }
    for (const PageArg &arg : entry->args) {
        const QVariant value = given.value(arg.key);
        QVariant checked;
        // The order decides: a default wins even where none is allowed, then the screen stack
        // leaves the property out, and on the route stack an orNone argument is passed on as an
        // invalid variant.
        if (isNoneArg(value)) {
            if (arg.fallback.isValid())
                checked = arg.fallback;
            else if (stack == Stack::Screen && (arg.orNone || !arg.givenToPage))
                continue; // the page keeps its own empty value
            else if (!arg.orNone)
                return fail(quotedKey(arg.key) + QStringLiteral(" is missing"));
        } else {
            std::optional<QVariant> converted;
            if (const auto check = m_kindChecks.find(arg.kind); check != m_kindChecks.end())
                converted = check->second(value);
            else if (arg.kind == ArgKind::Detail || arg.kind == ArgKind::Plan || arg.kind == ArgKind::GatewayList)
                return fail(quotedKey(arg.key)
                            + QStringLiteral(" is a record no library taught the registry to check"));
            else
                converted = convertPlainArg(value, arg.kind);
            if (!converted)
                return fail(quotedKey(arg.key) + QStringLiteral(" must be ") + QLatin1String(argKindName(arg.kind)));
            checked = *converted;
        }
        // A route-only argument has gone through the same checks by now; it is just not handed on.
        if (arg.givenToPage)
            out.properties.insert(arg.key, checked);
    }
    return out;
}

bool PageRegistry::fileExists(const QUrl &page)
{
    if (page.scheme() != QLatin1String("qrc"))
        return false;
    // QFile names resources with a leading colon, so "qrc:/a/B.qml" is looked up as ":/a/B.qml".
    return QFile::exists(QLatin1Char(':') + page.path());
}

void reportFailure(const QString &text)
{
    AppLogger::instance().logError(text);
    qCWarning(lcPages).noquote() << text;
}

Navigation &Navigation::instance()
{
    static Navigation navigation;
    return navigation;
}

Pages *Pages::create(QQmlEngine *, QJSEngine *) { return new Pages; }

void Pages::pop()
{
    // The hook is empty until it has been filled in, and calling an empty std::function would
    // throw.
    if (Navigation::instance().pop)
        Navigation::instance().pop();
}

QVariantMap Pages::page(const QString &route, const QVariantMap &arguments) const
{
    const OpenedPage opened = PageRegistry::instance().open(route, arguments, Stack::Screen);
    if (!opened.ok()) {
        reportFailure(QStringLiteral("Opening %1 failed: %2").arg(route, opened.error));
        return {};
    }
    return {{QStringLiteral("url"), opened.page}, {QStringLiteral("properties"), opened.properties}};
}

} // namespace kivorel::pages
