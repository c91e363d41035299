import QtQuick

// Text over the video in the player's controls.
Text {
    color: "white"
    font.pixelSize: 20
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
