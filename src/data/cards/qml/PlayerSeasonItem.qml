import QtQuick
import Kivorel.Core

// A season tile of the side panels: cover, "فصل" and the season's name, the seen mark.
// The panel works out what it shows; the tile lays it out and reports a click.
Item {
    id: tile
    property string seasonName
    property bool seen: false
    property string coverUrl
    property bool current: false
    property bool isHovered: false
    signal tapped

    implicitWidth: 260
    implicitHeight: 62 + 16

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 16
        color: tile.current ? StyleConstants.currentTile : "transparent"
        border.width: 3
        border.color: tile.isHovered ? StyleConstants.orange : "transparent"
        scale: tile.isHovered ? 1.05 : 1.0
        Behavior on border.color  {
            ColorAnimation {
                duration: 150
            }
        }
        Behavior on scale  {
            NumberAnimation {
                duration: 150
            }
        }

        Row {
            anchors {
                fill: parent
                leftMargin: 8
                rightMargin: 8
            }
            spacing: 16
            CachedImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: 62
                radius: 8
                source: tile.coverUrl
            }
            Text {
                objectName: "seasonName"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 52 - 24 - 32
                text: "فصل " + tile.seasonName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font: StyleConstants.textYekanNormalLight
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                sourceSize: Qt.size(48, 48)
                source: tile.seen ? "qrc:/assets/image/tabler-icon-eye.svg" : "qrc:/assets/image/tabler-icon-eye-line.svg"
            }
        }
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: tile.isHovered = hovered
    }
    TapHandler {
        onTapped: tile.tapped()
    }
}
