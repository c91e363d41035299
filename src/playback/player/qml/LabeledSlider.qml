import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Playback

// Speed slider: labels 0.5x..3.0x above a stepped slider; the chosen label is
// highlighted with a marker under it. Each label stands over its step, where the
// thumb's centre stops.
Item {
    id: root
    property real value: 1.0
    property real from: 0.5
    property real to: 3.0
    property int divisions: 5
    signal valueChosen(real value)

    readonly property var steps: PlayerFormat.steps(from, to, divisions)
    readonly property real labelRowHeight: 30
    readonly property real gap: 8

    implicitWidth: slider.width
    implicitHeight: labelRowHeight + gap + slider.height
    // Speeds grow left to right, along the slider.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    // The thumb's centre at step i, in this item's coordinates.
    function stepX(i) {
        return slider.x + slider.leftPadding + slider.handle.width / 2 + i * slider.track / root.divisions;
    }

    Item {
        objectName: "speedLabels"
        width: slider.width
        height: root.labelRowHeight
        Repeater {
            // A count, not the list itself: a list of numbers from C++ is no model.
            model: root.divisions + 1
            Item {
                id: step
                required property int index
                readonly property real speed: root.steps[index]
                readonly property bool selected: Math.abs(speed - root.value) < 1e-6
                objectName: "speedStep_" + index
                x: root.stepX(step.index) - width / 2
                width: ground.width
                height: root.labelRowHeight
                Rectangle {
                    id: ground
                    objectName: "speedGround"
                    width: label.implicitWidth + 10
                    height: label.implicitHeight + 4
                    radius: 8
                    color: step.selected ? StyleConstants.orange : "transparent"
                    Text {
                        id: label
                        objectName: "speedLabel"
                        anchors.centerIn: parent
                        text: PlayerFormat.speed(step.speed)
                        color: "white"
                        font.pixelSize: 12
                        textFormat: Text.PlainText
                    }
                }
                Canvas {
                    objectName: "speedMarker"
                    visible: step.selected
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    width: 10
                    height: 5
                    onVisibleChanged: if (visible)
                        requestPaint()
                    onPaint: {
                        const ctx = getContext("2d");
                        ctx.fillStyle = String(StyleConstants.orange);
                        ctx.beginPath();
                        ctx.moveTo(0, 0);
                        ctx.lineTo(width, 0);
                        ctx.lineTo(width / 2, height);
                        ctx.closePath();
                        ctx.fill();
                    }
                }
            }
        }
    }

    Slider {
        id: slider
        objectName: "speedSlider"
        // The track runs between the thumb's centre at each end, so the steps,
        // their ticks and the labels above them line up.
        readonly property real track: availableWidth - handle.width
        y: root.labelRowHeight + root.gap
        width: 290
        height: 22 + topPadding + bottomPadding
        from: root.from
        to: root.to
        stepSize: (root.to - root.from) / root.divisions
        snapMode: Slider.SnapAlways
        value: root.value
        onMoved: root.valueChosen(PlayerFormat.snap(value, root.from, root.to, root.divisions))
        background: Rectangle {
            x: slider.leftPadding + slider.handle.width / 2
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.track
            height: 6
            radius: 3
            color: StyleConstants.sliderTrack
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 3
                color: StyleConstants.orange
            }
            Repeater {
                model: root.divisions + 1
                Rectangle {
                    required property int index
                    x: index * (parent.width / root.divisions) - 5
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: slider.enabled ? StyleConstants.orange : StyleConstants.alpha(StyleConstants.orange, 0.3)
                }
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * slider.track
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 22
            height: 22
            radius: 11
            color: "black"
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: StyleConstants.orange
            }
        }
    }
}
