import QtQuick
import Qt.labs.lottieqt
import Kivorel.Core

// Shown while a page waits for its data.
Item {
    id: placeholder
    implicitWidth: 150
    implicitHeight: 150

    // Made only while shown: a playing animation asks for a frame on every tick even when
    // hidden, and the whole window would redraw behind a page that does not show it.
    Loader {
        anchors.centerIn: parent
        width: 150
        height: 150
        active: placeholder.visible
        sourceComponent: LottieAnimation {
            source: "qrc:/assets/anims/loading.json"
            loops: LottieAnimation.Infinite
            autoPlay: true
            quality: LottieAnimation.MediumQuality
        }
    }
}
