import QtQuick
import QtQuick.Controls
import Kivorel.Core

// A labelled switch of a filter: beside its label on wide windows, under it otherwise.
// Tapping the label toggles it too.
Item {
    id: root
    property string label
    property bool checked
    property bool beside: true
    signal toggled
    // Its width beside its label, whatever `beside` says: a bar that lays switches out
    // asks whether they fit so.
    readonly property real besideWidth: labelText.implicitWidth + 8 + toggle.implicitWidth

    implicitWidth: beside ? labelText.implicitWidth + 8 + toggle.implicitWidth : Math.max(labelText.implicitWidth, toggle.implicitWidth)
    implicitHeight: beside ? Math.max(labelText.implicitHeight, toggle.implicitHeight) : labelText.implicitHeight + toggle.implicitHeight

    Text {
        id: labelText
        // Beside: the label at the start, the switch at the end.
        anchors.left: root.beside ? parent.left : undefined
        anchors.horizontalCenter: root.beside ? undefined : parent.horizontalCenter
        anchors.verticalCenter: root.beside ? parent.verticalCenter : undefined
        text: root.label
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textIranSansDescriptionNormal
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggled()
        }
    }
    Switch {
        id: toggle
        objectName: root.objectName + "-switch"
        anchors.right: root.beside ? parent.right : undefined
        anchors.horizontalCenter: root.beside ? undefined : parent.horizontalCenter
        y: root.beside ? (parent.height - height) / 2 : labelText.height
        checked: root.checked
        // The filter decides; the view only follows it.
        onToggled: {
            checked = Qt.binding(() => root.checked);
            root.toggled();
        }
        indicator: Rectangle {
            implicitWidth: 40
            implicitHeight: 22
            x: toggle.leftPadding
            y: (toggle.height - height) / 2
            radius: 11
            color: toggle.checked ? StyleConstants.orange : StyleConstants.outline
            Rectangle {
                x: toggle.checked ? parent.width - width - 3 : 3
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: "white"
                Behavior on x  {
                    NumberAnimation {
                        duration: 120
                    }
                }
            }
        }
    }
}
