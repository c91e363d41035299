import QtQuick
import Kivorel.Core

// One card of the suggestion slider: the poster with its badge, the title, the rating chip.
Item {
    id: card
    property var entry
    signal clicked
    readonly property bool narrow: Responsive.isMobile(Window.width)

    width: 220
    height: column.implicitHeight

    Column {
        id: column
        width: parent.width
        Rectangle {
            width: 220
            height: 300
            radius: 16
            color: StyleConstants.panelLight
            clip: true
            GetSliderCoverBadge {
                anchors.fill: parent
                image: card.entry.image
                dubbed: card.entry.dubbedOn
                subtitle: card.entry.subtitleOn
                online: card.entry.onlineOn
                plot: card.entry.plot
                rate: card.entry.rate === undefined || card.entry.rate === null ? "" : card.entry.rate
                hasRate: card.entry.hasRate
                percentLike: card.entry.percentLike
            }
        }
        Item {
            width: 1
            height: 8
        }
        Text {
            objectName: "sliderTitle"
            width: parent.width
            text: card.entry.shortTitle
            textFormat: Text.PlainText
            color: "white"
            font.family: StyleConstants.textLatinLarge.family
            font.pixelSize: card.narrow ? 14 : 16
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            // The Latin title is laid out left to right.
            LayoutMirroring.enabled: false
        }
        RateWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            rate: card.entry.rate === undefined || card.entry.rate === null ? "" : card.entry.rate
            percentLike: card.entry.percentLike
            release: card.entry.release
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
