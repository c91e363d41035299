#include "playback_module.h"

#include "pages/page_registry.h"

namespace kivorel::playback {

void install()
{
    using K = pages::ArgKind;
    auto &r = pages::PageRegistry::instance();
    r.add({.route = QStringLiteral("/trailer"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Playback/play/qml/VideoTrailerPage.qml")),
           .takesMap = true,
           .args = {{"data", K::Text}, {"movieName", K::Text}}});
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
    // The side bar's player settings, in the shell's settings panel.
    r.add({.route = QStringLiteral("PlaySettings"),
           .page = QUrl(QStringLiteral("qrc:/Kivorel/Playback/player/qml/PlaySettings.qml")),
           .needsSession = true,
           .screenOnly = true});
}

} // namespace kivorel::playback
