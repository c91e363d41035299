#include "state/screens.h"

#include "pages/page_registry.h"

#include <QFile>

namespace kivorel {

QUrl ScreenSpec::plainRoutePageUrl()
{
    return pages::PageRegistry::plainPage();
}

ScreenSpec ScreenSpec::page(const QString &qrcUrl, const QString &routeName, const QVariantMap &arguments)
{
    const QUrl url(qrcUrl);
    if (url.scheme() == QLatin1String("qrc") && QFile::exists(QLatin1Char(':') + url.path()))
        return {url, arguments};
    // The stand-in only shows the route's name; the page's own arguments wait for the page.
    return {plainRoutePageUrl(), {{QStringLiteral("routeName"), routeName}}};
}

ScreenSpec ScreenSpec::route(const QString &routeName, const QVariantMap &arguments)
{
    const auto &registry = pages::PageRegistry::instance();
    if (registry.built(routeName))
        return {registry.find(routeName)->page, arguments};
    return {plainRoutePageUrl(), {{QStringLiteral("routeName"), routeName}}};
}

ScreenSpec ScreenSpec::home()
{
    return route(QStringLiteral("/home"));
}

quint64 ScreensNotifier::addScreen(const ScreenSpec &spec, bool clear)
{
    std::vector<Screen> next;
    if (!clear)
        next = state();
    next.push_back(make(spec));
    const quint64 id = next.back().id;
    setState(std::move(next));
    return id;
}

void ScreensNotifier::removeScreen()
{
    const auto &current = state();
    if (current.empty())
        return;
    if (current.size() == 1) {
        clearAllAndGoToHome();
        return;
    }
    std::vector<Screen> next(current.begin(), current.end() - 1);
    setState(std::move(next));
}

void ScreensNotifier::clearAllAndGoToHome()
{
    setState({make(ScreenSpec::home())});
}

} // namespace kivorel
