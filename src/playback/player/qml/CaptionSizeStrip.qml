import QtQuick
import QtQuick.Controls
import Kivorel.Core

// The five caption sizes over a stepped slider; the selected label is orange. Each
// label takes a fifth of the width and its step stands under its middle.
Item {
    id: strip
    property var options: []
    property int selectedIndex: -1
    signal stepChosen(int step)

    readonly property real labelHeight: 28
    readonly property real gap: 8
    implicitHeight: labelHeight + gap + slider.height
    // Sizes grow left to right, along the slider.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Row {
        objectName: "sizeLabels"
        width: strip.width
        height: strip.labelHeight
        Repeater {
            model: strip.options
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "sizeLabel_" + index
                property bool selected: index === strip.selectedIndex
                width: strip.width / 5
                height: 28
                radius: 4
                color: selected ? StyleConstants.orange : "transparent"
                Text {
                    anchors.centerIn: parent
                    text: modelData.name
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textYekanSmall
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: strip.stepChosen(index)
                }
            }
        }
    }

    Slider {
        id: slider
        objectName: "sizeSlider"
        y: strip.labelHeight + strip.gap
        width: strip.width
        height: 11 + topPadding + bottomPadding
        leftPadding: strip.width / 10
        rightPadding: strip.width / 10
        from: 0
        to: 4
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: strip.selectedIndex
        onMoved: strip.stepChosen(Math.round(value))
        // The control sizes its background to itself: the line stands inside it, between
        // the paddings, where the handle moves.
        background: Item {
            Item {
                objectName: "sizeTrack"
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - 2
                width: slider.availableWidth
                height: 4
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: StyleConstants.captionStrip
                }
                Rectangle {
                    width: Math.max(0, slider.visualPosition) * parent.width
                    height: parent.height
                    radius: 2
                    color: StyleConstants.orange
                }
                Repeater {
                    model: 5
                    delegate: Rectangle {
                        required property int index
                        width: 11
                        height: 11
                        radius: 5.5
                        x: index / 4 * parent.width - width / 2
                        y: -3.5
                        color: index <= strip.selectedIndex ? StyleConstants.orange : StyleConstants.captionStripStep
                    }
                }
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + Math.max(0, slider.visualPosition) * (slider.availableWidth) - width / 2
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 7
            height: 7
            radius: 3.5
            color: StyleConstants.dark
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: Qt.PointingHandCursor
        }
    }
}
