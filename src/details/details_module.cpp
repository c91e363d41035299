/*
 * Sets up the data module, then enters four routes in the shared page registry, each with its QML
 * file and the names and kinds of the arguments it takes. The title and comments pages take the
 * same two arguments; the seasons and episodes pages also carry the series data and the title's
 * details.
 */
#include "details/details_module.h"

#include "core/pages/page_registry.h"
#include "data/data_module.h"

namespace kivorel::details {

void install()
{
    data::install();
    using K = pages::ArgKind;
    auto &r = pages::PageRegistry::instance();
    r.add({.route = QStringLiteral("/detail"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Details/title/qml/DetailsPage.qml")),
           .takesMap = true,
           .args = {{"postID", K::Text}, {"isLoggedIn", K::Truth}}});
    r.add({.route = QStringLiteral("/comments"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Details/comments/qml/CommentsPage.qml")),
           .takesMap = true,
           .args = {{"postID", K::Text}, {"isLoggedIn", K::Truth}}});
    r.add({.route = QStringLiteral("/seasons"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Details/seasons/qml/SeasonsPage.qml")),
           .takesMap = true,
           .args = {{"series", K::ListOfLists},
                    {"movieName", K::Text},
                    {"imageURL", K::Text},
                    {"coverURL", K::Text},
                    {"lastEpisode", K::Truth},
                    {"postID", K::Text},
                    {"allData", K::Detail}}});
    // Here "series" is the entry list of one season, while "/seasons" takes a list of such lists.
    // SeasonsPageController::openSeason() picks the inner list and sends its position along as
    // text in "seasonIndex".
    r.add({.route = QStringLiteral("/episodes"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Details/seasons/qml/EpisodesPage.qml")),
           .takesMap = true,
           .args = {{"series", K::List},
                    {"movieName", K::Text},
                    {"imageURL", K::Text, false, {}, false},
                    {"coverURL", K::Text},
                    {"lastEpisode", K::Truth},
                    {"postID", K::Text},
                    {"seasonIndex", K::Text},
                    {"allData", K::Detail}}});
}

} // namespace kivorel::details
