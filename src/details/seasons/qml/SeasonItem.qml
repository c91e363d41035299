import QtQuick
import Kivorel.Core

// A season tile: the picture darkened more once watched, the watched mark, the border
// and zoom on hover, and "فصل" with the season's name below.
Item {
    id: tile
    property string imageURL
    property string seasonName
    property bool seen: false
    property bool isHovered: false
    signal clicked

    height: picture.height + gap.height + label.implicitHeight

    TileFrame {
        id: picture
        width: parent.width
        height: width * 1.45
        imageURL: tile.imageURL
        seen: tile.seen
        hovered: tile.isHovered
        duration: 150
    }
    Item {
        id: gap
        anchors.top: picture.bottom
        width: 1
        height: tile.isHovered ? 16 : 8
    }
    Text {
        id: label
        objectName: "seasonLabel"
        anchors {
            top: gap.bottom
            horizontalCenter: parent.horizontalCenter
        }
        text: "فصل" + " " + tile.seasonName
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textYekanNormalLight
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: tile.isHovered = hovered
    }
    TapHandler {
        onTapped: tile.clicked()
    }
}
