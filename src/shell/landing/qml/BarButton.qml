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
    // The box's inner space left and right; a trailing gap ends the row with 8 more.
    property real padding: 16
    property bool trailingGap: false
    signal clicked
    implicitWidth: box.width
    implicitHeight: box.height

    Rectangle {
        id: box
        color: StyleConstants.panel
        radius: button.radius
        width: row.implicitWidth + 2 * button.padding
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
            Item {
                visible: button.trailingGap
                width: 0
                height: 1
            }
        }
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
