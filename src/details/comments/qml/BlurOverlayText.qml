import QtQuick
import Kivorel.Core
import Kivorel.Details

// A spoiler: the text under a blur and a tint until the reader presses "نمایش کامنت".
// Qt 6.4 has neither the effects module nor the compatibility blur here; the blurred text
// is one picture drawn in C++, as layers would cost each page an extra frame.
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
        font: StyleConstants.textYekanNormalLight
        visible: blur.revealed
    }

    Item {
        objectName: "spoilerBlur"
        anchors.fill: parent
        visible: !blur.revealed
        BlurredText {
            width: label.width
            height: label.height
            text: label.text
            font: label.font
            color: label.color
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
            EvaIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "eye-outline"
                size: 16
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "نمایش کامنت"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textBadge
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: blur.revealed = !blur.revealed
        }
    }
}
