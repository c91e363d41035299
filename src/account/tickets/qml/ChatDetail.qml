import QtQuick
import Kivorel.Core

// The chat's frame: the department header, the conversation and, for a closed ticket,
// the closed banner.
Rectangle {
    id: root
    objectName: "chatDetail"
    property Item chatMessages
    onChatMessagesChanged: if (chatMessages) {
        chatMessages.parent = holder;
        chatMessages.anchors.fill = holder;
    }
    property string departmentName
    property bool departmentKnown: departmentName.length > 0
    property bool isClosed: false

    color: StyleConstants.panel
    radius: 16
    clip: true

    Item {
        id: header
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.left: parent.left
        height: 72
        Rectangle {
            id: tile
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 12
            color: StyleConstants.orange
            Image {
                anchors.centerIn: parent
                source: "qrc:/assets/image/chat_5.svg"
                sourceSize: Qt.size(24, 24)
            }
            Rectangle {
                width: 12
                height: 12
                radius: 6
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: -2
                anchors.bottomMargin: -2
                color: StyleConstants.green
                border.width: 2
                border.color: StyleConstants.panel
            }
        }
        Column {
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            StyledText {
                objectName: "chatDepartment"
                anchors.left: parent.left
                textStyle: "textYekanDescriptionBold"
                text: root.departmentKnown ? root.departmentName : "بخش تیکت"
            }
            Row {
                anchors.left: parent.left
                spacing: 6
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    color: StyleConstants.green
                    anchors.verticalCenter: parent.verticalCenter
                }
                StyledText {
                    textStyle: "textYekanSubtitle"
                    text: "گفتگو با پشتیبانی"
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: StyleConstants.divider
        }
    }

    Item {
        id: holder
        anchors.top: header.bottom
        anchors.right: parent.right
        anchors.left: parent.left
        anchors.bottom: banner.visible ? banner.top : parent.bottom
    }

    Rectangle {
        id: banner
        objectName: "closedBanner"
        visible: root.isClosed
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.left: parent.left
        height: visible ? 52 : 0
        color: StyleConstants.panelLight
        StyledText {
            anchors.centerIn: parent
            textStyle: "textCaptionSemiWhite"
            text: "تیکت بسته شده است"
        }
    }
}
