import QtQuick
import Kivorel.Core
import Kivorel.Shell

// A white glyph button of the title strip.
HoverEffect {
    id: button
    property int glyph
    property int size: 25
    signal clicked
    width: size + 16
    height: size + 16

    Text {
        anchors.centerIn: parent
        text: String.fromCodePoint(button.glyph)
        font.family: EvaIcons.family
        font.pixelSize: button.size
        color: "white"
        textFormat: Text.PlainText
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
