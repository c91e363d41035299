import QtQuick
import Qt.labs.lottieqt
import Kivorel.Core

// Shown while a page waits for its data.
Item {
    id: placeholder
    implicitWidth: 150
    implicitHeight: 150

    // Made once the placeholder has stayed on screen a moment, and then kept, so a page's
    // next load does not read and parse the animation again. A load that is over within
    // that moment never makes it: a playing animation redraws the whole window at every
    // tick, and a page that is in at once would pay for frames nobody sees. It plays only
    // while shown, for the same reason.
    property bool made: false
    Timer {
        interval: 250
        running: placeholder.visible && !placeholder.made
        onTriggered: placeholder.made = true
    }

    Loader {
        anchors.centerIn: parent
        width: 150
        height: 150
        active: placeholder.made
        sourceComponent: LottieAnimation {
            readonly property bool shown: placeholder.visible
            source: "qrc:/assets/anims/loading.json"
            loops: LottieAnimation.Infinite
            autoPlay: shown
            quality: LottieAnimation.MediumQuality
            onShownChanged: shown ? start() : stop()
        }
    }
}
