import QtQuick
import Kivorel.Core

// An episode tile of the episodes page (the play page has its own): the cover at 16:9,
// darkened more once watched, the watched mark, and "قسمت" with the number below.
Item {
    id: tile
    property string coverURL
    property string label
    property bool seen: false
    property bool isHovered: false
    signal clicked

    height: picture.height + 8 + text.implicitHeight

    TileFrame {
        id: picture
        width: parent.width
        height: width * 9 / 16
        imageURL: tile.coverURL
        seen: tile.seen
        hovered: tile.isHovered
        duration: 300
    }
    Text {
        id: text
        objectName: "episodeLabel"
        anchors {
            top: picture.bottom
            topMargin: 8
            horizontalCenter: parent.horizontalCenter
        }
        text: tile.label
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
