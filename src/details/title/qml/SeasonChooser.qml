import QtQuick
import Kivorel.Core
import Kivorel.Data
import Kivorel.Details

// The season chooser and, above it, the episode chooser of a series, with the play
// page's side-panel tiles.
Item {
    id: root
    property DetailsPageController controller
    visible: !!(controller && (controller.seasonChooserOpen || controller.episodeChooserOpen))

    Loader {
        anchors.fill: parent
        active: !!(root.controller && root.controller.seasonChooserOpen)
        sourceComponent: ChooserPanel {
            objectName: "seasonChooser"
            title: root.controller.chooserTitle
            tiles: root.controller.seasonTiles
            tileSpacing: 16
            onCloseRequested: root.controller.hideSeasonChooser()
            tile: Component {
                PlayerSeasonItem {
                    objectName: "seasonTile_" + index
                    width: parent ? parent.width : 260
                    seasonName: modelData.name
                    seen: modelData.seen
                    coverUrl: modelData.cover
                    current: false
                    onTapped: root.controller.showEpisodeChooser(index)
                }
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: !!(root.controller && root.controller.episodeChooserOpen)
        sourceComponent: ChooserPanel {
            objectName: "episodeChooser"
            title: root.controller.chooserTitle
            tiles: root.controller.episodeTiles
            tileSpacing: 40
            onCloseRequested: root.controller.hideEpisodeChooser()
            tile: Component {
                EpisodeItem {
                    objectName: "episodeTile_" + index
                    width: parent ? parent.width : 260
                    index: modelData.index
                    seen: modelData.seen
                    coverUrl: modelData.cover
                    onTapped: root.controller.chooseEpisode(modelData.index)
                }
            }
        }
    }
}
