import QtQuick
import QtQuick.Controls
import Kivorel.Core

// "تأیید حذف" with "لغو" and "حذف"; only "حذف" confirms.
Popup {
    id: dialog
    property string text
    signal confirmed
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 420
    padding: 24
    background: Rectangle {
        radius: 16
        color: StyleConstants.panel
    }
    contentItem: Column {
        spacing: 20
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: "تأیید حذف"
            color: "white"
            font: StyleConstants.textYekanTitleBoldLight
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: dialog.text
            color: "white"
            font: StyleConstants.textIranSansDescriptionNormal
        }
        // The buttons stand at the end, "لغو" read first.
        Row {
            anchors.right: parent.right
            spacing: 12
            Rectangle {
                objectName: "cancelDelete"
                width: 90
                height: 40
                radius: 8
                color: StyleConstants.panelLight
                Text {
                    anchors.centerIn: parent
                    text: "لغو"
                    color: "white"
                    font: StyleConstants.textIranSansDescriptionNormal
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: dialog.close()
                }
            }
            Rectangle {
                objectName: "confirmDelete"
                width: 90
                height: 40
                radius: 8
                color: StyleConstants.errorRed
                Text {
                    anchors.centerIn: parent
                    text: "حذف"
                    color: "white"
                    font: StyleConstants.textIranSansDescriptionNormal
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        dialog.close();
                        dialog.confirmed();
                    }
                }
            }
        }
    }
}
