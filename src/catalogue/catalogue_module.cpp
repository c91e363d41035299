/*
 * Fills the page registry with the catalogue's routes, tying each one to the QML file that shows
 * it and to the arguments it accepts. The route strings and argument keys are a contract with the
 * code that pushes pages, which has to use the same text. install() only adds entries to the
 * shared registry instance and opens no page itself.
 */
#include "catalogue/catalogue_module.h"

#include "core/pages/page_registry.h"

namespace kivorel::catalogue {

void install()
{
    using K = pages::ArgKind;
    auto &r = pages::PageRegistry::instance();
    // The entries named without a leading slash (SearchPage, ArchivePage, ActorPage) are the ones
    // marked screenOnly.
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
    // HomeController::more pushes this route with a map holding "title", so the key here and the
    // key there must change together.
    r.add({.route = QStringLiteral("/query"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/query/qml/QueryPage.qml")),
           .takesMap = true,
           .args = {{"title", K::Text}}});
    r.add({.route = QStringLiteral("/genre-details"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/genre/qml/GenrePage.qml")),
           .takesMap = true,
           .args = {{"genreSlug", K::Text, false, QString()},
                    {"genreCategory", K::Text, false, QString()},
                    {"genreImage", K::Text, false, {}, false}}});
    r.add({.route = QStringLiteral("ArchivePage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/archive/qml/ArchivePage.qml")),
           .args = {},
           .screenOnly = true});
    r.add({.route = QStringLiteral("/casts"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/casts/qml/CastsPage.qml")),
           .args = {}});
    r.add({.route = QStringLiteral("ActorPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/actor/qml/ActorPage.qml")),
           .takesMap = true,
           .args = {{"slug", K::Text, false, QString()}, {"role", K::Text, false, QString()}},
           .screenOnly = true});
    // The route stack gives the chart action as its whole argument.
    r.add({.route = QStringLiteral("/bests"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/bests/qml/BestListPage.qml")),
           .args = {{"action", K::Text}},
           .takesText = true});
    // The one entry that sets needsSession; the others, /home included, leave it at its default.
    r.add({.route = QStringLiteral("/notifications"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Catalogue/home/qml/NotificationsPage.qml")),
           .args = {},
           .needsSession = true});
}

} // namespace kivorel::catalogue
