import QtQuick
import Kivorel.Core

// The picture of a season or episode tile: rounded, darkened (30 % once watched, 10 %
// otherwise) under the watched or not-yet-watched mark, with the orange border and
// the zoom while hovered.
Item {
    id: frame
    property string imageURL
    property bool seen: false
    property bool hovered: false
    property int duration: 150

    Item {
        anchors.fill: parent
        clip: true
        CachedImage {
            anchors.fill: parent
            radius: 8
            source: frame.imageURL
            scale: frame.hovered ? 1.05 : 1.0
            Behavior on scale  {
                NumberAnimation {
                    duration: frame.duration
                }
            }
        }
    }
    Rectangle {
        objectName: "tileShade"
        anchors.fill: parent
        radius: 8
        color: "black"
        opacity: frame.seen ? 0.3 : 0.1
    }
    Image {
        objectName: "tileMark"
        anchors.centerIn: parent
        width: 32
        height: 32
        sourceSize: Qt.size(64, 64)
        source: frame.seen ? "qrc:/assets/image/tabler-icon-eye.svg" : "qrc:/assets/image/tabler-icon-eye-line.svg"
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 3
        border.color: frame.hovered ? StyleConstants.orange : "transparent"
        Behavior on border.color  {
            ColorAnimation {
                duration: frame.duration
            }
        }
    }
}
