import QtQuick
import Kivorel.Core

// A person: the photo with the name at its foot, and a button under it.
Rectangle {
    id: card
    property string name
    property string image
    property string buttonText
    property bool buttonEnabled: true
    // The directory's cards fade under the mouse; the actor page's card does not.
    property bool hoverable: true
    signal photoClicked
    signal buttonClicked
    width: 210
    height: 280 + 48
    radius: 12
    color: StyleConstants.panelLight
    opacity: hoverable && hover.hovered ? 0.5 : 1
    Behavior on opacity  {
        NumberAnimation {
            duration: 100
        }
    }
    HoverHandler {
        id: hover
    }

    CachedImage {
        id: photo
        width: parent.width
        height: 280
        radius: 12
        source: card.image
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 110
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: "transparent"
                }
                GradientStop {
                    position: 1
                    color: StyleConstants.panel
                }
            }
            Text {
                anchors {
                    bottom: parent.bottom
                    bottomMargin: 12
                    horizontalCenter: parent.horizontalCenter
                }
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: card.name
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.photoClicked()
        }
    }
    Rectangle {
        objectName: "personButton"
        anchors {
            top: photo.bottom
            topMargin: 6
        }
        width: parent.width
        height: 40
        radius: 10
        color: card.buttonEnabled ? StyleConstants.orange : StyleConstants.disabled
        Text {
            anchors.centerIn: parent
            text: card.buttonText
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanDescriptionBold
        }
        MouseArea {
            anchors.fill: parent
            enabled: card.buttonEnabled
            cursorShape: Qt.PointingHandCursor
            onClicked: card.buttonClicked()
        }
    }
}
