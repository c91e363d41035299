import QtQuick

// The list pages' entrance, once per page after the first frame with results: over
// 900 ms the view fades in (first 65 %, ease-out), grows from 0.92 (first 80 %,
// ease-out cubic) and rises from 5 % of its height below (first 70 %, ease-out cubic).
// The view binds opacity, scale and rise; until the start they hold the start values,
// so nothing shows before it moves.
QtObject {
    id: motion
    // The page's controller: its startEntrance() is true once per page.
    required property QtObject controller
    // Whether the page shows results now.
    property bool showing: false

    property real opacity: 0
    property real scale: 0.92
    property real rise: 0.05
    // True once the 900 ms have run: nothing moves under a click after this.
    property bool entered: false

    property ParallelAnimation animation: ParallelAnimation {
        NumberAnimation {
            target: motion
            property: "opacity"
            to: 1
            duration: 585
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: motion
            property: "scale"
            to: 1
            duration: 720
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: motion
            property: "rise"
            to: 0
            duration: 630
            easing.type: Easing.OutCubic
        }
        PauseAnimation {
            duration: 900
        }
        onFinished: motion.entered = true
    }

    function enter() {
        if (showing && controller.startEntrance())
            animation.start();
    }
    onShowingChanged: if (showing)
        Qt.callLater(motion.enter)
    Component.onCompleted: if (showing)
        Qt.callLater(motion.enter)
}
