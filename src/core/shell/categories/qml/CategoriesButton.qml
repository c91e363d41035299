import QtQuick
import Kivorel.Core

// The top bar's button that opens and closes the categories panel.
Rectangle {
    id: button
    property CategoriesMenuState menu
    radius: 12
    color: "#0C0F14"
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 2 * 16 / 1.3

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        layoutDirection: Qt.RightToLeft
        EvaIcon { name: "grid-outline"; size: 18; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: "دسته بندی ها"
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.fontOf("IranSansMedium", 16)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: String.fromCharCode(0xEA6B)
            font.family: EvaIcons.family
            font.pixelSize: 16
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.menu.toggle()
    }
}
