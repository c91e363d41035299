import QtQuick

// A view's entrance, used as `FadeIn on opacity { delay: 100 }`: hidden, then faded in
// linearly over 300 ms after the delay.
SequentialAnimation {
    id: fade
    property int delay: 0
    running: true
    PropertyAction {
        value: 0
    }
    PauseAnimation {
        duration: fade.delay
    }
    NumberAnimation {
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.Linear
    }
}
