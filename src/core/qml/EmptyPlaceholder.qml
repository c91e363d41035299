import QtQuick
import Kivorel.Core

// Shown when a list has nothing in it.
Column {
    id: placeholder
    spacing: 8

    // Made only while shown and in use, and only once shown a moment: a playing animation
    // asks for a frame on every tick even when hidden, and a list that is empty just while
    // its first page loads would pay for frames nobody sees.
    property bool settled: false
    onVisibleChanged: if (!visible)
        settled = false
    Timer {
        interval: 250
        running: placeholder.visible && !placeholder.settled
        onTriggered: placeholder.settled = true
    }
    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        active: placeholder.settled && placeholder.Showing.lively
        sourceComponent: LottieView {
            source: "qrc:/assets/anims/empty.json"
        }
    }
    StyledText {
        anchors.horizontalCenter: parent.horizontalCenter
        textStyle: "textYekanTitleBoldLight"
        text: AppLocalizations.emptyText
    }
}
