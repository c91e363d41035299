import QtQuick
import Kivorel.Core
import Kivorel.Shell

// The shell's stack of screens: every screen stays built with its state; only
// the top one is painted and gets input.
Item {
    id: stack
    objectName: "LandingPageStorageKey"
    property alias model: repeater.model
    readonly property int count: repeater.count

    Repeater {
        id: repeater
        model: ScreenStackModel {
        }

        delegate: Loader {
            required property var screenId
            required property url url
            required property var screenArgs
            required property bool isTop
            objectName: "screen-" + screenId
            width: stack.width
            height: stack.height
            visible: isTop
            enabled: isTop
            Component.onCompleted: setSource(url, screenArgs)
        }
    }
}
