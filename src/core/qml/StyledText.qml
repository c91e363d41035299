import QtQuick
import Kivorel.Core

// Text in one of the named styles; always plain text.
Text {
    property string textStyle: "textYekanNormalLight"
    font: StyleConstants.font(textStyle)
    color: StyleConstants.color(textStyle)
    textFormat: Text.PlainText
}
