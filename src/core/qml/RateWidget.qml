import QtQuick
import Kivorel.Core

// The rating chip under a film's poster: "7.8/10" in orange, a bar, the release text.
// Every card has one: its texts and bar are placed by hand where a row of them stood.
Item {
    id: chip
    property string rate
    property var percentLike
    property string release
    property bool showOutOfTen: true
    // Whether the page is mirrored; a card that knows it hands it down.
    property bool mirrored: LayoutMirroring.enabled

    // The box keeps 8 from the sides and 4 from the top and bottom, at the bottom centre.
    implicitWidth: box.width + 2 * 8
    implicitHeight: box.height + 2 * 4

    // Where centring puts an item of this size: an odd whole part gets the half pixel.
    function half(size) {
        return Math.floor(size) % 2 ? (size + 1) / 2 : size / 2;
    }

    Rectangle {
        id: box
        objectName: "rateBox"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        color: Theme.panel
        radius: 6
        // The rating with its "/10", the bar and the release, 8 apart; the rating reads
        // left to right and stands at the reading start.
        readonly property bool hasRelease: releaseText.text.length > 0
        readonly property real groupWidth: rateText.implicitWidth + (chip.showOutOfTen ? outOfTen.implicitWidth : 0)
        readonly property real groupHeight: Math.max(rateText.implicitHeight, chip.showOutOfTen ? outOfTen.implicitHeight : 0)
        readonly property real rowWidth: groupWidth + 8 + 1 + (hasRelease ? 8 + releaseText.implicitWidth : 0)
        readonly property real rowHeight: Math.max(groupHeight, 10, hasRelease ? releaseText.implicitHeight : 0)
        readonly property real rowX: width / 2 - chip.half(rowWidth)
        readonly property real rowY: height / 2 - chip.half(rowHeight)
        readonly property real groupX: chip.mirrored ? rowX + rowWidth - groupWidth : rowX
        width: rowWidth + 2 * 8 / 1.3
        height: rowHeight + 2 * 8 / 1.3

        Text {
            id: rateText
            x: box.groupX
            y: box.rowY + box.rowHeight / 2 - chip.half(box.groupHeight)
            text: chip.rate
            textFormat: Text.PlainText
            font: StyleConstants.textYekanDescriptionBold
            color: Theme.accent
        }
        Text {
            id: outOfTen
            visible: chip.showOutOfTen
            x: box.groupX + rateText.implicitWidth
            anchors.baseline: rateText.baseline
            text: "/10"
            textFormat: Text.PlainText
            font: StyleConstants.textKivorelSliderRate
            color: Theme.accent
        }
        Rectangle {
            x: chip.mirrored ? box.groupX - 8 - 1 : box.groupX + box.groupWidth + 8
            y: box.rowY + box.rowHeight / 2 - 5
            width: 1
            height: 10
            color: Theme.white70
        }
        Text {
            id: releaseText
            visible: text.length > 0
            x: chip.mirrored ? box.rowX : box.groupX + box.groupWidth + 8 + 1 + 8
            y: box.rowY + box.rowHeight / 2 - chip.half(implicitHeight)
            text: chip.release
            textFormat: Text.PlainText
            font: StyleConstants.textYekanDescriptionBold
            color: "white"
        }
    }
}
