import QtQuick
import Kivorel.Core

// The forms' segmented toggle: one segment per label, the chosen one filled orange.
// Segments narrow (labels end with an ellipsis) when the available width cannot hold
// them at segmentWidth.
Rectangle {
    id: toggle
    property var labels: []
    property int selectedIndex: 0
    property real segmentWidth: 90
    property color barColor: StyleConstants.panel
    property color activeForegroundColor: "white"
    property color inactiveForegroundColor: "white"
    // Optional, one per index: {font, color}; a style without a colour takes
    // the active or inactive foreground colour.
    property var labelStyles: []
    // The order of the segments on screen, whatever the page's direction: a form may ask
    // for its segments left to right inside the right-to-left interface.
    property int textDirection: Qt.RightToLeft
    property int cursorShape: Qt.ArrowCursor
    property real availableWidth: parent ? parent.width : segmentWidth * labels.length
    signal chosen(int index)

    // The shown choice; follows selectedIndex and moves at once on a click.
    property int current: selectedIndex
    onSelectedIndexChanged: current = selectedIndex

    readonly property real segment: labels.length > 0 ? Math.min(segmentWidth, availableWidth / labels.length) : segmentWidth
    width: segment * labels.length
    height: 40
    radius: 8
    color: barColor

    Row {
        anchors.fill: parent
        // textDirection places the segments on screen, so the page's mirroring is off here.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        layoutDirection: toggle.textDirection
        Repeater {
            model: toggle.labels.length
            delegate: Item {
                id: cell
                objectName: "segment" + index
                readonly property bool selected: toggle.current === index
                readonly property bool first: index === 0
                readonly property bool last: index === toggle.labels.length - 1
                readonly property var style: toggle.labelStyles && index < toggle.labelStyles.length ? toggle.labelStyles[index] : null
                width: toggle.segment
                height: toggle.height

                Rectangle {
                    id: fill
                    anchors.fill: parent
                    radius: (cell.first || cell.last) ? 8 : 0
                    color: cell.selected ? StyleConstants.orange : "transparent"
                    Behavior on color  {
                        ColorAnimation {
                            duration: 300
                            easing.type: Easing.InQuad
                        }
                    }
                    // Squares the inner corners of the end segments.
                    Rectangle {
                        visible: (cell.first || cell.last) && toggle.labels.length > 1
                        width: parent.width / 2
                        height: parent.height
                        color: parent.color
                        readonly property bool innerOnLeft: (cell.first && !cell.last) === (toggle.textDirection === Qt.RightToLeft)
                        x: innerOnLeft ? 0 : parent.width / 2
                    }
                }
                Text {
                    anchors.fill: parent
                    leftPadding: 10
                    rightPadding: 10
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: toggle.labels[index]
                    font: cell.style && cell.style.font ? cell.style.font : StyleConstants.textIranSansDescriptionNormal
                    color: cell.style && cell.style.color ? cell.style.color : (cell.selected ? toggle.activeForegroundColor : toggle.inactiveForegroundColor)
                }
                // The rule before the next segment; hidden beside the chosen one.
                Rectangle {
                    objectName: "rule" + index
                    visible: !cell.last
                    width: 1
                    height: parent.height - 16
                    anchors.verticalCenter: parent.verticalCenter
                    x: toggle.textDirection === Qt.RightToLeft ? 0 : parent.width - 1
                    color: cell.selected || toggle.current === index + 1 ? "transparent" : StyleConstants.alpha("white", 0.3)
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: toggle.cursorShape
                    onClicked: {
                        toggle.current = index;
                        toggle.chosen(index);
                    }
                }
            }
        }
    }
}
