import QtQuick
import Kivorel.Core

// A home row's header: the title at the reading start, then (optionally) the two
// arrow buttons and "مشاهده کل" at the end.
Item {
    id: header
    property string title
    property bool arrows: false
    signal back
    signal forward
    signal more

    implicitHeight: 36
    width: parent ? parent.width : 0

    Text {
        objectName: "rowTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textYekanTitleBoldLight
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Repeater {
            model: header.arrows ? [{
                    "name": "rowBack",
                    "icon": "arrow-forward-outline",
                    "dir": -1
                }, {
                    "name": "rowForward",
                    "icon": "arrow-back-outline",
                    "dir": 1
                }] : []
            delegate: Rectangle {
                required property var modelData
                objectName: modelData.name
                width: 36
                height: 36
                radius: 8
                color: StyleConstants.panel
                EvaIcon {
                    anchors.centerIn: parent
                    name: modelData.icon
                    size: 18
                    color: StyleConstants.hint
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: modelData.dir > 0 ? header.forward() : header.back()
                }
            }
        }

        Item {
            objectName: "rowMore"
            width: moreHover.implicitWidth + 8
            height: 36
            HoverEffect {
                id: moreHover
                anchors.centerIn: parent
                Row {
                    spacing: 6
                    Text {
                        text: "مشاهده کل"
                        color: "white"
                        font: StyleConstants.textIranSansDescriptionNormal
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Image {
                        source: "qrc:/assets/image/home_5.svg"
                        sourceSize: Qt.size(20, 20)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: header.more()
            }
        }
    }
}
