#include "catalogue_module.h"

#include "pages/page_registry.h"

namespace kivorel::catalogue {

void install()
{
    using K = pages::ArgKind;
    auto &r = pages::PageRegistry::instance();
    r.add({.route = QStringLiteral("SearchPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/search/qml/SearchPage.qml")),
           .takesMap = true,
           .args = {{"text", K::Text, false, QString()}},
           .screenOnly = true});
    r.add({.route = QStringLiteral("/search-options"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/search/qml/SearchOptionsPage.qml")),
           .args = {}});
    r.add({.route = QStringLiteral("/home"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/home/qml/HomePage.qml")),
           .args = {}});
    r.add({.route = QStringLiteral("/notifications"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/home/qml/NotificationsPage.qml")),
           .args = {},
           .needsSession = true});
}

} // namespace kivorel::catalogue
