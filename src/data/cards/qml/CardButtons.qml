import QtQuick
import Kivorel.Core

// The delete and add buttons above a card's poster, made for a card that shows one.
Column {
    id: buttons
    required property Item card
    width: card.width
    Repeater {
        model: [{
                "name": "delete",
                "shown": buttons.card.showDelete,
                "label": "حذف",
                "tint": StyleConstants.alertRed,
                "action": buttons.card.onDelete
            }, {
                "name": "add",
                "shown": buttons.card.filmCard && buttons.card.showAdd,
                "label": "افزودن",
                "tint": StyleConstants.green,
                "action": buttons.card.onAdd
            }]
        delegate: Item {
            required property var modelData
            visible: modelData.shown
            width: buttons.width
            height: visible ? button.height + 8 : 0
            Rectangle {
                id: button
                objectName: "cardButton-" + modelData.name
                anchors.horizontalCenter: parent.horizontalCenter
                width: label.implicitWidth + 32
                height: label.implicitHeight + 16
                radius: 8
                color: modelData.tint
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (modelData.action)
                        modelData.action()
                }
            }
        }
    }
}
