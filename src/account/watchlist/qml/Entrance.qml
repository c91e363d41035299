import QtQuick

// A list page's entrance, once per page: over 900 ms the view fades in (first 65 %,
// ease-out), grows from 0.92 (first 80 %, ease-out cubic) and rises from 5 % of its
// height (first 70 %, ease-out cubic). Until it starts the view stays transparent.
QtObject {
    id: motion
    required property QtObject controller
    property bool showing: false
    property real opacity: 0
    property real scale: 0.92
    property real rise: 0.05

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
    }
    function enter() {
        if (showing && controller.startEntrance())
            animation.start();
    }
    onShowingChanged: if (showing)
        Qt.callLater(motion.enter)
}
