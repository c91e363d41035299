import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Playback

// Speed slider: labels 0.5x..3.0x above a stepped slider; the chosen label is
// highlighted with a marker under it.
Column {
    id: root
    property real value: 1.0
    property real from: 0.5
    property real to: 3.0
    property int divisions: 5
    signal valueChosen(real value)

    spacing: 8
    // Speeds grow left to right, along the slider.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    readonly property var steps: PlayerFormat.steps(from, to, divisions)

    Row {
        width: slider.width
        Repeater {
            model: root.steps
            Item {
                required property real modelData
                required property int index
                objectName: "speedStep_" + index
                readonly property bool selected: Math.abs(modelData - root.value) < 1e-6
                width: slider.width / root.steps.length
                height: 30
                Rectangle {
                    anchors.centerIn: label
                    width: label.implicitWidth + 10
                    height: label.implicitHeight + 4
                    radius: 8
                    color: parent.selected ? StyleConstants.orange : "transparent"
                }
                Text {
                    id: label
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    text: PlayerFormat.speed(parent.modelData)
                    color: "white"
                    font.pixelSize: 12
                    textFormat: Text.PlainText
                }
                Canvas {
                    visible: parent.selected
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    width: 10
                    height: 5
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.fillStyle = String(StyleConstants.orange)
                        ctx.beginPath()
                        ctx.moveTo(0, 0)
                        ctx.lineTo(width, 0)
                        ctx.lineTo(width / 2, height)
                        ctx.closePath()
                        ctx.fill()
                    }
                }
            }
        }
    }

    Slider {
        id: slider
        width: 290
        from: root.from
        to: root.to
        stepSize: (root.to - root.from) / root.divisions
        snapMode: Slider.SnapAlways
        value: root.value
        onMoved: root.valueChosen(PlayerFormat.snap(value, root.from, root.to, root.divisions))
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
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
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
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
