import QtQuick
import Qt.labs.lottieqt
import Kivorel.Core

// Shown while a page waits for its data.
Item {
    implicitWidth: 150
    implicitHeight: 150

    LottieAnimation {
        anchors.centerIn: parent
        width: 150
        height: 150
        source: "qrc:/assets/anims/loading.json"
        loops: LottieAnimation.Infinite
        autoPlay: true
        quality: LottieAnimation.MediumQuality
    }
}
