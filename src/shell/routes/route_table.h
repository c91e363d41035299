#pragma once

#include "pages/page_registry.h"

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
inline const QUrl kPlainPage = pages::PageRegistry::plainPage();
inline const QUrl kUndefinedPage{QStringLiteral("qrc:/Kivorel/Shell/routes/qml/UndefinitedPage.qml")};
inline const QUrl kSplashPage{QStringLiteral("qrc:/Kivorel/Shell/splash/qml/SplashPage.qml")};
inline const QUrl kNoInternetPage{QStringLiteral("qrc:/Kivorel/Shell/splash/qml/NoInternetPage.qml")};
inline const QUrl kLandingPage{QStringLiteral("qrc:/Kivorel/Shell/landing/qml/LandingPage.qml")};

// Adds the route stack's rows to the page registry: the shell's own pages and a
// stand-in for each page not built yet.
void registerTable();
} // namespace routes

// The route table, read from the page registry (entries not only for the screen stack).
// Names are compared exactly; an unknown name gives
// UndefinitedPage with "routeName". Pages still to be written are PlainRoutePage with
// "routeName". Values are checked here:
//   text -> QString; boolean -> bool; whole number -> an integral number;
//   list -> QVariantList; "allData" -> KivorelDetailView* or KivorelDetailRef (given
//   to the page as a KivorelDetailRef); "plan" -> Plans; "gateways" -> a list of Gateways.
// Throws RouteError.
RouteSpec generateRoute(const QString &name, const QVariant &arguments = {});

} // namespace kivorel
