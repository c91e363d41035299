import QtQuick
import Kivorel.Core

// The sign-up tab's gender: two halves, "مرد" (0) and "زن" (1), the chosen one orange.
Rectangle {
    id: selector
    property int gender: 0
    signal chosen(int gender)

    implicitHeight: 56
    radius: 16
    color: "transparent"
    border.width: 1
    border.color: StyleConstants.outline

    Row {
        anchors.fill: parent
        Repeater {
            model: [{
                    "label": "مرد",
                    "picture": "qrc:/assets/image/man.svg"
                }, {
                    "label": "زن",
                    "picture": "qrc:/assets/image/woman.svg"
                }]
            delegate: Item {
                objectName: index === 0 ? "genderMan" : "genderWoman"
                width: selector.width / 2
                height: selector.height
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 16 / 3
                    radius: 16 / 1.5
                    color: selector.gender === index ? StyleConstants.orange : "transparent"
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Image {
                        source: modelData.picture
                        sourceSize: Qt.size(20, 20)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    StyledText {
                        textStyle: "textButton"
                        text: modelData.label
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: selector.chosen(index)
                }
            }
        }
    }
}
