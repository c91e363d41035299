import QtQuick
import Kivorel.Core

// A side panel over the playing video: a layer across the window that catches taps
// and, on its right edge, a panel 300 wide with a back arrow, a heading and a list of
// tiles. A tap anywhere but on a tile closes it.
Item {
    id: panel
    property string title
    property var tiles // a list model of tiles
    property Component tile
    signal closeRequested

    MouseArea {
        objectName: "panelBackdrop"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: panel.closeRequested()
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: body
        objectName: "panelBody"
        width: 300
        height: panel.height
        x: panel.width - width
        color: StyleConstants.dark
        radius: 30
        // Only the left corners are round: the start side, at the window's edge, is square.
        Rectangle {
            anchors {
                left: parent.left
                top: parent.top
                bottom: parent.bottom
            }
            width: 30
            color: parent.color
        }
        MouseArea {
            anchors.fill: parent
            onClicked: panel.closeRequested()
        }

        Row {
            id: head
            anchors {
                left: parent.left
                leftMargin: 16
                top: parent.top
                topMargin: 24
            }
            spacing: 8
            Item {
                objectName: "panelBack"
                width: 40
                height: 40
                Image {
                    anchors.fill: parent
                    sourceSize: Qt.size(80, 80)
                    source: "qrc:/assets/image/settings-arrow-left.svg"
                    mirror: true
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: panel.closeRequested()
                }
            }
            Text {
                objectName: "panelTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - 40 - 48
                text: panel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: "white"
                font: StyleConstants.textYekanNormalLight
            }
        }

        ListView {
            id: list
            objectName: "panelList"
            anchors {
                top: head.bottom
                topMargin: 16
                bottom: parent.bottom
                left: parent.left
                right: parent.right
                margins: 12
            }
            spacing: 16
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: panel.tiles
            delegate: Item {
                id: cell
                required property var model
                required property int index
                width: list.width
                height: loader.height
                // A tap on a tile is the tile's alone: it does not reach the panel, which would close.
                MouseArea {
                    anchors.fill: parent
                }
                Loader {
                    id: loader
                    width: parent.width
                    sourceComponent: panel.tile
                    // The tile reads its row's roles through this name.
                    property var modelData: cell.model
                    property int index: cell.index
                }
            }
        }
    }
}
