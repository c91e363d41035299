import QtQuick
import QtQuick.Controls
import Kivorel.Core

// A bottom sheet of options with a drag handle: an optional "جستجو" field over a
// grid of labels. It only forwards: the owner's state filters and picks.
Popup {
    id: sheet
    property var items: []
    property int columns: 3
    property bool searchable: true
    signal picked(int index)
    signal filtered(string text)
    signal dismissed

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    // A sheet along the bottom edge, no wider than a comfortable reading width.
    width: parent ? Math.min(parent.width, 760) : 0
    height: parent ? Math.min(parent.height * 0.6, 460) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    onClosed: sheet.dismissed()
    onOpened: {
        field.text = "";
        if (searchable)
            field.forceActiveFocus();
    }

    background: Rectangle {
        color: StyleConstants.panelLight
        radius: 16
        Rectangle {
            anchors {
                horizontalCenter: parent.horizontalCenter
                top: parent.top
                topMargin: 8
            }
            width: 40
            height: 4
            radius: 2
            color: StyleConstants.hint
        }
    }

    contentItem: Item {

        TextField {
            id: field
            objectName: "sheetSearchField"
            visible: sheet.searchable
            anchors {
                left: parent.left
                right: parent.right
                top: parent.top
                topMargin: 8
            }
            height: visible ? 44 : 0
            placeholderText: "جستجو"
            placeholderTextColor: StyleConstants.hint
            color: "white"
            horizontalAlignment: TextInput.AlignLeft
            font: StyleConstants.textIranSansDescriptionNormal
            background: Rectangle {
                color: StyleConstants.panel
                radius: 10
                border.color: StyleConstants.outline
            }
            onTextEdited: sheet.filtered(text)
        }

        GridView {
            id: grid
            objectName: "sheetGrid"
            anchors {
                left: parent.left
                right: parent.right
                top: field.bottom
                bottom: parent.bottom
                topMargin: 12
            }
            clip: true
            cellWidth: width / sheet.columns
            cellHeight: sheet.searchable ? (cellWidth - 8) / 1.5 + 8 : 56
            model: sheet.items
            delegate: Item {
                required property var modelData
                required property int index
                objectName: "sheetOption-" + index
                width: grid.cellWidth
                height: grid.cellHeight
                Rectangle {
                    anchors {
                        fill: parent
                        margins: 4
                    }
                    radius: 10
                    color: StyleConstants.panel
                    Text {
                        anchors.centerIn: parent
                        width: parent.width - 8
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textIranSansDescriptionNormal
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.picked(index)
                    }
                }
            }
        }
    }
}
