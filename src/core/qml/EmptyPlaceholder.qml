import QtQuick
import Qt.labs.lottieqt
import Kivorel.Core

// Shown when a list has nothing in it.
Column {
    spacing: 8

    LottieAnimation {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        source: "qrc:/assets/anims/empty.json"
        loops: LottieAnimation.Infinite
        autoPlay: true
        quality: LottieAnimation.MediumQuality
    }
    StyledText {
        anchors.horizontalCenter: parent.horizontalCenter
        textStyle: "textYekanTitleBoldLight"
        text: AppLocalizations.emptyText
    }
}
