import QtQuick
import Kivorel.Core

// A spoiler: the text under a blur and a tint until the reader presses "نمایش کامنت".
// Qt 6.4 has neither the effects module nor the compatibility blur here, so the blur is
// the text drawn at a sixth of its size and smoothly scaled back up, twice.
Item {
    id: blur
    property string text
    property bool revealed: false
    implicitHeight: revealed ? label.implicitHeight : Math.max(label.implicitHeight, 56)
    height: implicitHeight

    Text {
        id: label
        objectName: "spoilerText"
        width: parent.width
        text: blur.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignJustify
        color: "white"
        font: StyleConstants.fontOf("IranSansMedium", 16)
    }

    Item {
        objectName: "spoilerBlur"
        anchors.fill: parent
        visible: !blur.revealed
        ShaderEffectSource {
            id: small
            width: label.width; height: label.height
            sourceItem: label
            hideSource: !blur.revealed
            textureSize: Qt.size(Math.max(1, Math.round(label.width / 6)), Math.max(1, Math.round(label.height / 6)))
            smooth: true
            visible: false
        }
        ShaderEffectSource {
            width: label.width; height: label.height
            sourceItem: small
            textureSize: Qt.size(Math.max(1, Math.round(label.width / 3)), Math.max(1, Math.round(label.height / 3)))
            smooth: true
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: StyleConstants.alpha(StyleConstants.dark, 0.3)
        }
    }

    Rectangle {
        objectName: "revealSpoiler"
        visible: !blur.revealed
        anchors.centerIn: parent
        width: reveal.implicitWidth + 28
        height: 34
        radius: 16
        color: StyleConstants.orange
        Row {
            id: reveal
            anchors.centerIn: parent
            spacing: 6
            EvaIcon { anchors.verticalCenter: parent.verticalCenter; name: "eye-outline"; size: 16 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "نمایش کامنت"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.fontOf("IranSansBold", 13)
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: blur.revealed = !blur.revealed
        }
    }
}
