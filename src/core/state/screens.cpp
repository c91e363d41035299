#include "state/screens.h"

#include <QFile>

namespace kivorel {

QUrl ScreenSpec::plainRoutePageUrl()
{
    return QUrl(QStringLiteral("qrc:/Kivorel/Core/qml/PlainRoutePage.qml"));
}

ScreenSpec ScreenSpec::page(const QString &qrcUrl, const QString &routeName, const QVariantMap &arguments)
{
    const QUrl url(qrcUrl);
    if (url.scheme() == QLatin1String("qrc") && QFile::exists(QLatin1Char(':') + url.path()))
        return {url, arguments};
    // The stand-in only shows the route's name; the page's own arguments wait for the page.
    return {plainRoutePageUrl(), {{QStringLiteral("routeName"), routeName}}};
}

ScreenSpec ScreenSpec::home()
{
    return page(QStringLiteral("qrc:/Kivorel/Catalogue/home/qml/HomePage.qml"), QStringLiteral("/home"));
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
