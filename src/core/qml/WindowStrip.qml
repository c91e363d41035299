import QtQuick
import QtQuick.Window
import Kivorel.Core

// The frameless window's strip for the screens before the landing shell: a drag area
// with the minimise and close buttons, so the window can always be moved and left.
Item {
    id: strip
    objectName: "windowStrip"
    // The window's own controls sit as the desktop draws them, not mirrored.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    height: 45 + 8 + 3

    // Beside the buttons only: a drag started under a button would take its click.
    MouseArea {
        anchors {
            left: parent.left
            right: buttons.left
            top: parent.top
            bottom: parent.bottom
        }
        onPressed: WindowManager.startDrag()
    }

    Row {
        id: buttons
        anchors {
            right: parent.right
            rightMargin: 16
            top: parent.top
            topMargin: 8
        }
        Repeater {
            model: [{
                    "name": "stripMinimize",
                    "glyph": 0xEB2D
                }, {
                    "name": "stripClose",
                    "glyph": 0xEA7A
                }]
            delegate: HoverEffect {
                id: stripButton
                required property var modelData
                objectName: modelData.name
                width: 41
                height: 41
                Text {
                    anchors.centerIn: parent
                    text: String.fromCodePoint(stripButton.modelData.glyph)
                    font.family: EvaIcons.family
                    font.pixelSize: 25
                    color: "white"
                    textFormat: Text.PlainText
                }
                TapHandler {
                    onTapped: stripButton.modelData.name === "stripClose" ? strip.Window.window.close() : WindowManager.minimize()
                }
            }
        }
    }
}
