/*
 * Fills the page registry with the shell's three own pages and turns a route name with its
 * arguments into a RouteSpec, where an unknown name gives the undefined page and refused arguments
 * throw.
 */
#include "shell/routes/route_table.h"

#include "core/pages/page_registry.h"
#include "shell/shell_module.h"

namespace kivorel {

namespace routes {

void registerTable()
{
    const auto own = [](const char *name, const QUrl &page) {
        pages::PageRegistry::instance().add({.route = QLatin1String(name), .page = page, .args = {}});
    };
    own("/", kSplashPage);
    own("/landing", kLandingPage);
    own("/noInternet", kNoInternetPage);
}

} // namespace routes

RouteSpec generateRoute(const QString &name, const QVariant &arguments)
{
    shell::registerPages();
    const pages::OpenedPage opened = pages::PageRegistry::instance().open(name, arguments, pages::Stack::Route);
    // Tested before ok(), so an unknown name gets a page rather than an exception.
    if (!opened.known)
        return RouteSpec{name, routes::kUndefinedPage, {{QStringLiteral("routeName"), name}}, false};
    if (!opened.ok())
        throw RouteError(opened.error.toStdString());
    return RouteSpec{name, opened.page, opened.properties, true};
}

} // namespace kivorel
