import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

// The service's messages to the signed-in user; a click marks an unread one read.
Rectangle {
    id: page
    objectName: "notificationsPage"
    color: Theme.background

    NotificationsController {
        id: notes
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: StyleConstants.titleBar
        Text {
            objectName: "notificationsHeading"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "اعلانات"
            color: "white"
            font: StyleConstants.textYekanTitleBoldLight
        }
    }

    LoadingPlaceholder {
        anchors.centerIn: list
        visible: notes.loading
    }

    ListView {
        id: list
        objectName: "notificationsList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: notes.ready
        topMargin: 16
        bottomMargin: 16
        spacing: 16
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: notes.items
        delegate: Item {
            id: card
            required property int index
            required property string title
            required property string date
            required property string content
            required property bool read
            objectName: "notification-" + index
            width: list.width
            height: box.height

            Rectangle {
                id: box
                x: 16
                width: parent.width - 32
                height: column.implicitHeight + 32
                radius: 16
                color: StyleConstants.listCard
                Column {
                    id: column
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 16
                    Row {
                        width: parent.width
                        spacing: 16
                        Image {
                            objectName: "notificationIcon"
                            source: "qrc:/assets/image/notif_1.svg"
                            sourceSize: Qt.size(32, 32)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "notificationTitle"
                            width: parent.width - 48
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.title
                            textFormat: Text.PlainText
                            color: StyleConstants.orange
                            font: StyleConstants.textYekanTitleBoldLight
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                        }
                    }
                    Text {
                        width: parent.width
                        text: card.content
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textYekanNormalLight
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                    }
                    Item {
                        width: parent.width
                        height: Math.max(dateChip.height, mark.height)
                        Rectangle {
                            id: dateChip
                            objectName: "notificationDate"
                            anchors.left: parent.left
                            width: dateText.implicitWidth + 32
                            height: dateText.implicitHeight + 8
                            radius: 16
                            color: StyleConstants.dark
                            Text {
                                id: dateText
                                anchors.centerIn: parent
                                text: card.date
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanNormalLight
                                // A date is numbers: left to right.
                                LayoutMirroring.enabled: false
                            }
                        }
                        EvaIcon {
                            id: mark
                            objectName: card.read ? "readMark" : "unreadMark"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: card.read ? "done-all-outline" : "radio-button-on"
                            color: card.read ? StyleConstants.hint : StyleConstants.orange
                            size: 22
                        }
                    }
                }
            }
            MouseArea {
                anchors.fill: box
                cursorShape: Qt.PointingHandCursor
                onClicked: notes.click(card.index)
            }
        }
    }
}
