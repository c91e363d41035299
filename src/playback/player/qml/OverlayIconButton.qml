import QtQuick
import Kivorel.Core

// An EvaIcons glyph by name ("icon"), or plain text ("glyph") for labels.
Item {
    id: button
    property string icon
    property string glyph
    property alias glyphColor: g.color
    property int size: 22
    readonly property bool hovered: area.containsMouse
    signal clicked
    implicitWidth: Math.max(size, g.implicitWidth)
    implicitHeight: size
    OverlayGlyph {
        id: g
        anchors.centerIn: parent
        font.pixelSize: button.size
        font.family: button.icon !== "" ? EvaIcons.family : Qt.application.font.family
        text: button.icon !== "" ? EvaIcons.glyph(button.icon) : button.glyph
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
    opacity: hovered ? 0.5 : 1
}
