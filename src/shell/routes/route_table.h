#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <stdexcept>

namespace kivorel {

// A route's arguments were not a map where one is needed, or a value was missing or
// of the wrong kind. The navigation fails; the text names the route and the key only.
class RouteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a named route builds: the page file and its checked arguments as the page's
// initial properties (defaults applied).
struct RouteSpec {
    QString name;
    QUrl page;
    QVariantMap properties;
    bool defined = true; // false: UndefinitedPage
};

namespace routes {
inline const QUrl kUndefinedPage{QStringLiteral("qrc:/Kivorel/Shell/routes/qml/UndefinitedPage.qml")};
inline const QUrl kSplashPage{QStringLiteral("qrc:/Kivorel/Shell/splash/qml/SplashPage.qml")};
inline const QUrl kNoInternetPage{QStringLiteral("qrc:/Kivorel/Shell/splash/qml/NoInternetPage.qml")};
inline const QUrl kLandingPage{QStringLiteral("qrc:/Kivorel/Shell/landing/qml/LandingPage.qml")};

// Adds the shell's own pages of the route stack to the page registry.
void registerTable();
} // namespace routes

// The route table: the page registry's entries that are not only for the screen
// stack, each with its arguments checked as the route stack gives them (a map, the
// "/bests" text, or none). Names are compared exactly; an unknown name gives
// UndefinitedPage with "routeName". Throws RouteError.
RouteSpec generateRoute(const QString &name, const QVariant &arguments = {});

} // namespace kivorel
