import QtQuick

// A screen that reports its creation and end, with state a test can change.
Item {
    property string tag
    property int value: 0
    property real scrollY: 0
    Component.onCompleted: probe.created(tag)
    Component.onDestruction: probe.destroyed(tag)
}
