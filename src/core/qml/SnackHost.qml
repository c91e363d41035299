import QtQuick
import Kivorel.Core

// The window's message area: shows the bar SnackMixin holds, one at a time.
Item {
    id: host
    enabled: SnackMixin.visible

    Rectangle {
        id: bar
        objectName: "snackBar"
        visible: SnackMixin.visible
        // Geometry is computed in window coordinates from the left edge (x is never mirrored).
        x: SnackMixin.barX
        width: SnackMixin.barWidth
        height: label.implicitHeight + 28
        y: host.height - height - SnackMixin.bottomMargin
        radius: SnackMixin.error ? 16 : 4
        color: SnackMixin.color

        Text {
            id: label
            anchors.fill: parent
            anchors.margins: 14
            text: SnackMixin.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            // An error reads from the start of the line.
            horizontalAlignment: SnackMixin.error ? Text.AlignLeft : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: StyleConstants.textYekanNormalLight
            color: StyleConstants.color("textYekanNormalLight")
        }
    }
}
