import QtQuick
import Kivorel.Core

Row {
    property string text
    visible: text !== ""
    spacing: 6
    Image {
        width: 20
        height: 20
        source: "qrc:/assets/image/information.svg"
    }
    Text {
        text: parent.text
        textFormat: Text.PlainText
        color: StyleConstants.hint
        font: StyleConstants.textYekanSubtitle
    }
}
