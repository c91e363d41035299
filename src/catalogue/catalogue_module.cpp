#include "catalogue_module.h"

#include "pages/page_registry.h"

namespace kivorel::catalogue {

void install()
{
    auto &r = pages::PageRegistry::instance();
    r.add({.route = QStringLiteral("/home"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/home/qml/HomePage.qml")),
           .args = {}});
    r.add({.route = QStringLiteral("/notifications"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/home/qml/NotificationsPage.qml")),
           .args = {},
           .needsSession = true});
}

} // namespace kivorel::catalogue
