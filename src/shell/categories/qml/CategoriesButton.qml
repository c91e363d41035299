import QtQuick
import Kivorel.Core
import Kivorel.Shell

// The top bar's button that opens and closes the categories panel.
HoverEffect {
    id: button
    property LandingController shell
    implicitWidth: box.width
    implicitHeight: box.height

    Rectangle {
        id: box
        radius: 12
        color: StyleConstants.panel
        width: row.implicitWidth + 16
        height: row.implicitHeight + 2 * 16 / 1.3

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Image {
                source: "qrc:/assets/image/appbar_11.svg"
                sourceSize: Qt.size(22, 22)
                anchors.verticalCenter: parent.verticalCenter
            }
            StyledText {
                textStyle: "textYekanNormalLight"
                text: "دسته بندی ها"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: String.fromCodePoint(0xEA6B)
                textFormat: Text.PlainText
                font.family: EvaIcons.family
                font.pixelSize: 16
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    TapHandler {
        onTapped: button.shell.toggleCategories()
    }
}
