import QtQuick
import Kivorel.Core
import Kivorel.Shell

// A boxed button of the top bar: an icon of assets/image/ and an optional label.
HoverEffect {
    id: button
    property string icon
    property string label
    property int radius: 16
    property int iconSize: 22
    signal clicked()
    implicitWidth: box.width
    implicitHeight: box.height

    Rectangle {
        id: box
        color: "#0C0F14"
        radius: button.radius
        width: row.implicitWidth + 32
        height: 46
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Image {
                source: button.icon !== "" ? "qrc:/assets/image/" + button.icon : ""
                sourceSize: Qt.size(button.iconSize, button.iconSize)
                visible: button.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
            }
            StyledText {
                textStyle: "textYekanNormalLight"
                text: button.label
                visible: button.label !== ""
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
