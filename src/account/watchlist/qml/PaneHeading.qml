import QtQuick
import Kivorel.Core

// A pane's heading row: the mark, the heading, an optional count chip and a line.
Item {
    id: heading
    property string text
    property string chip
    width: parent ? parent.width : 400
    height: 20 + 32
    Row {
        id: row
        anchors {
            left: parent.left
            leftMargin: 16
            verticalCenter: parent.verticalCenter
        }
        spacing: 16
        EvaIcon {
            name: "film-outline"
            size: 20
            color: StyleConstants.orange
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: heading.text
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanNormalLight
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            objectName: "paneCountChip"
            visible: heading.chip.length > 0
            width: chipText.implicitWidth + 32
            height: chipText.implicitHeight + 16
            radius: 16
            color: StyleConstants.dark
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: chipText
                anchors.centerIn: parent
                text: "تعداد آیتم: <b>" + heading.chip + "</b>"
                textFormat: Text.StyledText
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
        }
    }
    Rectangle {
        anchors {
            right: parent.right
            rightMargin: 16
            left: row.right
            leftMargin: 16
            verticalCenter: parent.verticalCenter
        }
        height: 1
        color: StyleConstants.alpha("white", 0.5)
    }
}
