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
inline const QUrl kPlainPage{QStringLiteral("qrc:/Kivorel/Core/qml/PlainRoutePage.qml")};
inline const QUrl kUndefinedPage{QStringLiteral("qrc:/Kivorel/Core/routes/qml/UndefinitedPage.qml")};
inline const QUrl kSplashPage{QStringLiteral("qrc:/Kivorel/Core/splash/qml/SplashPage.qml")};
inline const QUrl kNoInternetPage{QStringLiteral("qrc:/Kivorel/Core/splash/qml/NoInternetPage.qml")};
inline const QUrl kLandingPage{QStringLiteral("qrc:/Kivorel/Core/shell/qml/LandingPage.qml")};
inline const QUrl kPlayPage{QStringLiteral("qrc:/Kivorel/Playback/play/qml/PlayPageKit.qml")};
inline const QUrl kTrailerPage{QStringLiteral("qrc:/Kivorel/Playback/play/qml/VideoTrailerPage.qml")};
} // namespace routes

// The route table. Names are compared exactly, in table order; an unknown name gives
// UndefinitedPage with "routeName". Pages still to be written are PlainRoutePage with
// "routeName". Values are checked here:
//   text -> QString; boolean -> bool; whole number -> an integral number;
//   list -> QVariantList; "allData" -> KivorelDetailView* or KivorelDetailRef (given
//   to the page as a KivorelDetailView); "plan" -> Plans; "gateways" -> a list of Gateways.
// Throws RouteError.
RouteSpec generateRoute(const QString &name, const QVariant &arguments = {});

} // namespace kivorel
