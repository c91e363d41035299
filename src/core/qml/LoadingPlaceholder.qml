import QtQuick
import Kivorel.Core

// Shown while a page waits for its data.
Item {
    id: placeholder
    implicitWidth: 150
    implicitHeight: 150

    // Made only while shown, and only once shown a moment: a playing animation redraws
    // the whole window at every tick, and a page that is in at once would pay for frames
    // nobody sees. Hidden, covered or left alone, it goes: an animation stopped and
    // started again can stall (LottieView), and its small file is read again in no time.
    property bool settled: false
    onVisibleChanged: if (!visible)
        settled = false
    Timer {
        interval: 250
        running: placeholder.visible && !placeholder.settled
        onTriggered: placeholder.settled = true
    }

    Loader {
        anchors.centerIn: parent
        width: 150
        height: 150
        active: placeholder.settled && placeholder.Showing.lively
        sourceComponent: LottieView {
            source: "qrc:/assets/anims/loading.json"
        }
    }
}
