import QtQuick
import Kivorel.Core
import Kivorel.Playback

// The caption line of the play page: the current text at the bottom centre, in the
// preferred size, colour and box, lifted above the controls while they show.
Item {
    id: caption
    property string text
    property real fontSize: 28.96
    property color textColor: StyleConstants.captionYellow
    property color background: "transparent"

    readonly property real bottomGap: PlayerFlags.showControls ? 100 : 24

    Rectangle {
        id: box
        objectName: "captionBox"
        visible: caption.text.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: caption.height - height - caption.bottomGap
        Behavior on y  {
            NumberAnimation {
                duration: 300
            }
        }
        width: label.implicitWidth + 16
        height: label.implicitHeight + 8
        radius: 8
        color: caption.background

        Text {
            id: label
            objectName: "captionLabel"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, caption.width - 48)
            text: caption.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: caption.textColor
            font: StyleConstants.sized(StyleConstants.textYekanNormalLight, Math.round(caption.fontSize))
        }
    }
}
