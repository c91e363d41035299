import QtQuick
import Kivorel.Core

// A glyph of the EvaIcons font by name ("arrow-back-outline").
Text {
    property string name
    property int size: 24
    text: EvaIcons.glyph(name)
    font.family: EvaIcons.family
    font.pixelSize: size
    color: "white"
    textFormat: Text.PlainText
}
