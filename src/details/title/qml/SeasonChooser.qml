import QtQuick
import Kivorel.Core
import Kivorel.Details

// The season chooser and, above it, the episode chooser of a series. The tiles are the
// play page's side-panel tiles, loaded by address.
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
                Loader {
                    objectName: "seasonTile_" + index
                    width: parent ? parent.width : 260
                    source: "qrc:/Kivorel/Playback/player/qml/PlayerSeasonItem.qml"
                    onLoaded: {
                        item.seasonName = Qt.binding(() => modelData.name)
                        item.seen = Qt.binding(() => modelData.seen)
                        item.coverUrl = Qt.binding(() => modelData.cover)
                        item.current = false
                        item.tapped.connect(() => root.controller.showEpisodeChooser(index))
                    }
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
                Loader {
                    objectName: "episodeTile_" + index
                    width: parent ? parent.width : 260
                    source: "qrc:/Kivorel/Playback/player/qml/EpisodeItem.qml"
                    onLoaded: {
                        item.index = modelData.index
                        item.seen = Qt.binding(() => modelData.seen)
                        item.coverUrl = Qt.binding(() => modelData.cover)
                        item.tapped.connect(() => root.controller.chooseEpisode(index))
                    }
                }
            }
        }
    }
}
