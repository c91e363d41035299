import QtQuick
import Qt.labs.lottieqt
import Kivorel.Core

// Shown when a list has nothing in it.
Column {
    id: placeholder
    spacing: 8

    // Made only while shown: a playing animation asks for a frame on every tick even when
    // hidden, and the whole window would redraw behind a page that does not show it.
    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        active: placeholder.visible
        sourceComponent: LottieAnimation {
            source: "qrc:/assets/anims/empty.json"
            loops: LottieAnimation.Infinite
            autoPlay: true
            quality: LottieAnimation.MediumQuality
        }
    }
    StyledText {
        anchors.horizontalCenter: parent.horizontalCenter
        textStyle: "textYekanTitleBoldLight"
        text: AppLocalizations.emptyText
    }
}
