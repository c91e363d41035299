import QtQuick
import Qt.labs.lottieqt
import Kivorel.Core

// Shown while a page waits for its data.
Item {
    id: placeholder
    implicitWidth: 150
    implicitHeight: 150

    // Made at the first show and kept, so a page's next load does not read and parse the
    // animation again; it plays only while shown: a playing animation asks for a frame on
    // every tick even when hidden, and the whole window would redraw behind a page that
    // does not show it.
    property bool made: false
    onVisibleChanged: if (visible) made = true
    Component.onCompleted: if (visible) made = true

    Loader {
        anchors.centerIn: parent
        width: 150
        height: 150
        active: placeholder.visible || placeholder.made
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
