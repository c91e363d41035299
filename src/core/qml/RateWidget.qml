import QtQuick
import Kivorel.Core

// The rating chip under a film's poster: "7.8/10" in orange, a bar, the release text.
Item {
    id: chip
    property string rate
    property var percentLike
    property string release
    property bool showOutOfTen: true

    // The box keeps 8 from the sides and 4 from the top and bottom, at the bottom centre.
    implicitWidth: box.width + 2 * 8
    implicitHeight: box.height + 2 * 4

    Rectangle {
        id: box
        objectName: "rateBox"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        color: Theme.panel
        radius: 6
        width: row.implicitWidth + 2 * 8 / 1.3
        height: row.implicitHeight + 2 * 8 / 1.3

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            Row {
                // The rating reads left to right even in a right-to-left row.
                LayoutMirroring.enabled: false
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: chip.rate
                    textFormat: Text.PlainText
                    font: StyleConstants.fontOf("IranSansBold", 14)
                    color: Theme.accent
                }
                Text {
                    visible: chip.showOutOfTen
                    anchors.baseline: parent.children[0].baseline
                    text: "/10"
                    textFormat: Text.PlainText
                    font: StyleConstants.fontOf("IranSansBold", 12)
                    color: Theme.accent
                }
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 10
                color: Theme.white70
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: chip.release
                textFormat: Text.PlainText
                font: StyleConstants.fontOf("IranSansBold", 14)
                color: "white"
            }
        }
    }
}
