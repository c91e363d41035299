import QtQuick
import Kivorel.Core
import Kivorel.Account

// One ticket of the list: title with its status dot, department chip, date and status chip.
// A row without a title takes no room.
Item {
    id: row
    required property int index
    required property var model
    property bool selected: false
    property real entrance: 1
    signal tapped

    readonly property string title: model.title
    property color statusColor: "white"
    objectName: "ticketRow" + index
    height: title.length > 0 ? card.height + 12 : 0
    visible: title.length > 0
    opacity: entrance
    transform: Translate {
        y: (1 - row.entrance) * card.height * 0.04
    }

    Rectangle {
        id: card
        anchors.top: parent.top
        anchors.topMargin: 6
        width: parent.width
        height: body.implicitHeight + 24
        radius: 12
        color: row.selected ? StyleConstants.alpha(StyleConstants.orange, 0.12) : Theme.background
        border.width: row.selected ? 1.5 : 0
        border.color: StyleConstants.alpha(StyleConstants.orange, 0.3)
        Behavior on color  {
            ColorAnimation {
                duration: 200
            }
        }

        Column {
            id: body
            anchors.right: parent.right
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 12
            spacing: 8
            Row {
                width: parent.width
                spacing: 8
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: row.statusColor
                }
                Text {
                    objectName: "ticketTitle"
                    width: parent.width - 16
                    text: row.title
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: "white"
                    font: row.selected ? StyleConstants.textYekanDescriptionBold : StyleConstants.textIranSansDescriptionNormal
                }
            }
            Rectangle {
                anchors.left: parent.left
                height: 24
                width: depart.implicitWidth + 34
                radius: 8
                color: StyleConstants.alpha(StyleConstants.orange, 0.1)
                EvaIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder-outline"
                    size: 12
                    color: StyleConstants.orange
                }
                Text {
                    id: depart
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.model.departName
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textYekanSmall
                }
            }
            Item {
                width: parent.width
                height: 24
                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.model.date
                    textFormat: Text.PlainText
                    color: StyleConstants.hint
                    font: StyleConstants.textFootnote
                }
                Rectangle {
                    objectName: "statusChip"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: 24
                    width: status.implicitWidth + 16
                    radius: 8
                    color: StyleConstants.alpha(row.statusColor, 0.1)
                    Text {
                        id: status
                        anchors.centerIn: parent
                        text: row.model.statusLabel
                        textFormat: Text.PlainText
                        color: row.statusColor
                        font: StyleConstants.textYekanSmall
                    }
                }
            }
        }
        TapHandler {
            onTapped: row.tapped()
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
