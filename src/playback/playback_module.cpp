/*
 * Fills the shared page registry with the playback routes, each tied to a QML page in the
 * resources and to the arguments it takes. The data module is installed first, then the entries
 * are added one after another. The two routes with a leading slash take their arguments as a map,
 * while the other three are marked screenOnly.
 */
#include "playback/playback_module.h"

#include "core/pages/page_registry.h"
#include "data/data_module.h"

namespace kivorel::playback {

void install()
{
    data::install();
    using K = pages::ArgKind;
    auto &r = pages::PageRegistry::instance();
    // The page is only a URL string here, so the compiler does not notice a renamed or moved QML
    // file; the path must be changed along with it.
    r.add({.route = QStringLiteral("/trailer"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Playback/play/qml/VideoTrailerPage.qml")),
           .takesMap = true,
           .args = {{"data", K::Text}, {"movieName", K::Text}}});
    // The argument names are plain strings as well, so they have to match what callers of this
    // route pass, letter for letter.
    r.add({.route = QStringLiteral("/player"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Playback/play/qml/PlayPageKit.qml")),
           .takesMap = true,
           .args = {{"data", K::List},
                    {"movieName", K::Text},
                    {"startIndex", K::Whole, true},
                    {"startFrom", K::Text, true},
                    {"postID", K::Text},
                    {"seasonIndex", K::Text, true},
                    {"fromPage", K::Text, true},
                    {"allData", K::Detail}}});
    // The title page's section "باکس دانلود" shows it inside itself.
    r.add({.route = QStringLiteral("DownloadPage"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Playback/downloads/qml/DownloadPage.qml")),
           .takesMap = false,
           .args = {{"imageUrl", K::Text, true}, {"postID", K::Text}},
           .needsSession = false,
           .screenOnly = true});
    // The top bar's and the side bar's downloads button.
    r.add({.route = QStringLiteral("DownloadStatusWidget"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Playback/downloads/qml/DownloadStatusWidget.qml")),
           .takesMap = false,
           .args = {},
           .needsSession = false,
           .screenOnly = true});
    // The side bar's player settings, in the shell's settings panel.
    r.add({.route = QStringLiteral("PlaySettings"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Playback/player/qml/PlaySettings.qml")),
           .needsSession = true,
           .screenOnly = true});
}

} // namespace kivorel::playback
