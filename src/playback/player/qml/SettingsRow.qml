import QtQuick
import Kivorel.Core

// One row of a settings panel: icon and label at the start, the choices at the far
// end, and the hovered option's name after the label while it shows.
Item {
    id: row
    property string icon
    property string label
    property string hoverLabel
    property bool hoverShown: false
    default property alias control: slot.data

    width: parent ? parent.width : 400
    height: Math.max(48, slot.childrenRect.height)

    Row {
        anchors {
            left: parent.left
            verticalCenter: parent.verticalCenter
        }
        spacing: 16
        EvaIcon {
            objectName: "rowIcon"
            name: row.icon
            size: 22
            color: StyleConstants.orange
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "rowLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textIranSansDescriptionNormal
        }
        Rectangle {
            objectName: "hoverLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.hoverLabel.length > 0
            opacity: row.hoverShown ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.InOutQuad
                }
            }
            width: hoverText.implicitWidth + 16
            height: hoverText.implicitHeight + 4
            radius: 8
            color: StyleConstants.orange
            Text {
                id: hoverText
                anchors.centerIn: parent
                text: row.hoverLabel
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanSmall
            }
        }
    }
    Item {
        id: slot
        anchors {
            right: parent.right
            verticalCenter: parent.verticalCenter
        }
        width: childrenRect.width
        height: childrenRect.height
    }
}
