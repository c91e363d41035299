import QtQuick
import Kivorel.Core

// One card of the account's lists: the icon box, the count, the label, "مشاهده همه" and
// optionally the plus button.
Rectangle {
    id: card
    property string label
    property string icon
    property color topColor
    property color bottomColor
    property string count
    property bool hasPlus: false
    signal showAll
    signal plus

    height: 236
    radius: 32
    color: StyleConstants.panel

    Row {
        id: head
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.top: parent.top
        anchors.topMargin: 28
        spacing: 16
        Item {
            width: 72
            height: 72
            // The glow of the first colour.
            Repeater {
                model: 5
                Rectangle {
                    required property int index
                    readonly property real spread: (index + 1) * 6
                    anchors.centerIn: parent
                    width: 72 + 2 * spread
                    height: 72 + 2 * spread
                    radius: 32 / 1.5 + spread
                    color: "transparent"
                    border.width: 6
                    border.color: StyleConstants.alpha(card.topColor, 0.5 * 0.18 * (1 - index / 5))
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 32 / 1.5
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: card.topColor
                    }
                    GradientStop {
                        position: 1
                        color: card.bottomColor
                    }
                }
                Image {
                    anchors.centerIn: parent
                    source: "qrc:/assets/image/" + card.icon + ".svg"
                    sourceSize: Qt.size(35, 35)
                    width: 35
                    height: 35
                }
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "cardCount"
                anchors.left: parent.left
                text: card.count
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textTitle
            }
            Text {
                anchors.left: parent.left
                text: card.label
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanNormalLight
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 12
        Rectangle {
            objectName: "showAllButton"
            width: parent.width - (card.hasPlus ? 50 + parent.spacing : 0)
            height: 50
            radius: 16
            color: StyleConstants.dark
            Text {
                anchors.centerIn: parent
                text: "مشاهده همه"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: card.showAll()
            }
        }
        Rectangle {
            objectName: "plusButton"
            visible: card.hasPlus
            width: 50
            height: 50
            radius: 16
            color: StyleConstants.dark
            Image {
                anchors.centerIn: parent
                source: "qrc:/assets/image/dashboard_plus_button.svg"
                sourceSize: Qt.size(22, 22)
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: card.plus()
            }
        }
    }
}
