import QtQuick
import Kivorel.Core

// A chooser above the whole window: a dimmed backdrop and a panel sliding in at the
// right edge. A click on the backdrop or on the panel outside its tiles closes it.
Item {
    id: chooser
    property string title
    property var tiles // a list model of tiles
    property Component tile
    property real tileSpacing: 16
    signal closeRequested

    property real t: 0
    NumberAnimation on t  {
        from: 0
        to: 1
        duration: 350
        easing.type: Easing.OutCubic
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.3 * Math.min(1, chooser.t / 0.6)
    }
    MouseArea {
        objectName: "chooserBackdrop"
        anchors.fill: parent
        onClicked: chooser.closeRequested()
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: panel
        objectName: "chooserPanel"
        width: 300
        height: chooser.height
        x: chooser.width - width * chooser.t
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
            onClicked: chooser.closeRequested()
        }

        Row {
            id: head
            objectName: "chooserHeader"
            anchors {
                left: parent.left
                leftMargin: 16
                top: parent.top
                topMargin: 24
            }
            spacing: 8
            property real t: 0
            NumberAnimation on t  {
                from: 0
                to: 1
                duration: 400
                easing.type: Easing.OutQuad
            }
            opacity: t
            transform: Translate {
                x: 20 * (1 - head.t)
            }
            Item {
                objectName: "chooserBack"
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
                    onClicked: chooser.closeRequested()
                }
            }
            Text {
                objectName: "chooserTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: panel.width - 40 - 48
                text: chooser.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: "white"
                font: StyleConstants.textYekanNormalLight
            }
        }

        ListView {
            id: list
            objectName: "chooserList"
            anchors {
                top: head.bottom
                topMargin: 16
                bottom: parent.bottom
                left: parent.left
                right: parent.right
                margins: 12
            }
            spacing: chooser.tileSpacing
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: chooser.tiles
            delegate: Item {
                id: cell
                required property var model
                required property int index
                width: list.width
                height: loader.height
                property real t: 0
                SequentialAnimation on t  {
                    PauseAnimation {
                        duration: 200 + cell.index * 60
                    }
                    NumberAnimation {
                        from: 0
                        to: 1
                        duration: 400
                    }
                }
                opacity: Math.min(1, t / 0.8)
                scale: 0.9 + 0.1 * t
                transform: Translate {
                    y: 9 * (1 - cell.t)
                }
                Loader {
                    id: loader
                    width: parent.width
                    sourceComponent: chooser.tile
                    // The tile reads its row's roles through this name.
                    property var modelData: cell.model
                    property int index: cell.index
                }
            }
        }
    }
}
