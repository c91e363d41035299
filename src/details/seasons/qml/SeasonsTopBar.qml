import QtQuick
import QtQuick.Controls
import Kivorel.Core

// The pages' own top bar; its back arrow shows on the window's route stack.
Rectangle {
    id: bar
    property string title
    property Item owner
    property bool bold: false
    width: parent.width
    height: 56
    color: StyleConstants.titleBar
    Row {
        anchors {
            left: parent.left
            leftMargin: 16
            verticalCenter: parent.verticalCenter
        }
        spacing: 12
        EvaIcon {
            objectName: "seasonsBack"
            visible: !!(bar.owner && bar.owner.StackView.view !== null)
            name: "arrow-forward-outline"
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Pages.pop()
            }
        }
        Text {
            objectName: "seasonsTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.title
            textFormat: Text.PlainText
            color: "white"
            font: bar.bold ? StyleConstants.textButton : StyleConstants.textYekanNormalLight
        }
    }
}
