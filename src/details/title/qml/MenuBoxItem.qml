import QtQuick
import Kivorel.Core

// One item of the title page's menu: icon and label, the accent when chosen, an
// optional count badge; it fades and grows in by its position.
Item {
    id: item
    property string label
    property string icon
    property int position: 0
    property bool chosen: false
    property string badge
    property bool hasBadge: false
    signal clicked

    implicitWidth: box.width
    implicitHeight: box.height
    width: implicitWidth
    height: implicitHeight

    property real entrance: 0
    NumberAnimation on entrance  {
        from: 0
        to: 1
        duration: 400 + 80 * item.position
        easing.type: Easing.OutQuad
    }
    opacity: entrance
    scale: 0.5 + 0.5 * entrance

    Rectangle {
        id: box
        width: content.implicitWidth + 24
        height: 48
        radius: 12
        color: item.chosen ? StyleConstants.alpha(StyleConstants.orange, 0.1) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            Item {
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    id: glyph
                    anchors.fill: parent
                    sourceSize: Qt.size(48, 48)
                    // The chosen icon is the accent copy of the same drawing.
                    source: "qrc:/assets/image/" + (item.chosen ? item.icon.replace(".svg", "-accent.svg") : item.icon)
                    scale: item.chosen ? 1.1 : 1.0
                    Behavior on scale  {
                        NumberAnimation {
                            duration: 200
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
                Rectangle {
                    objectName: "menuBadge"
                    visible: item.hasBadge
                    anchors {
                        right: parent.left
                        rightMargin: -10
                        top: parent.top
                        topMargin: -8
                    }
                    width: Math.max(16, badgeText.implicitWidth + 8)
                    height: 14
                    radius: 7
                    color: StyleConstants.orange
                    property real pop: 0
                    NumberAnimation on pop  {
                        from: 0
                        to: 1
                        duration: 500
                        easing.type: Easing.OutElastic
                    }
                    scale: Math.min(1.2, pop)
                    Text {
                        id: badgeText
                        objectName: "menuBadgeText"
                        anchors.centerIn: parent
                        text: item.badge
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textMenuBadge
                    }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.label
                textFormat: Text.PlainText
                color: item.chosen ? StyleConstants.orange : "white"
                font.family: StyleConstants.textIranSansDescriptionNormal.family
                font.pixelSize: 14
                font.weight: item.chosen ? Font.DemiBold : Font.Normal
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: item.clicked()
    }
}
