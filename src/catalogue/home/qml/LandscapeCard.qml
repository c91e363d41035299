import QtQuick
import Kivorel.Core

// A series card of the landscape rows: the cover with its badge and episode chip, the title.
Item {
    id: card
    property var entry
    signal clicked

    width: 350
    height: 210 + 8 + titleText.implicitHeight

    Rectangle {
        id: box
        width: 350
        height: 210
        radius: 8
        color: StyleConstants.panelLight
        clip: true
        GetSeriesCoverBadge {
            anchors.fill: parent
            image: card.entry.picture
            dubbed: card.entry.dubbedOn
            subtitle: card.entry.subtitleOn
            online: card.entry.onlineOn
            plot: card.entry.plot
            rate: card.entry.rate === undefined || card.entry.rate === null ? "" : card.entry.rate
            hasRate: card.entry.hasRate
            percentLike: card.entry.percentLike
        }
        Rectangle {
            objectName: "episodeChip"
            visible: card.entry.chip !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            width: chipRow.implicitWidth + 16
            height: chipRow.implicitHeight + 12
            radius: 8
            color: StyleConstants.dark
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                Image {
                    source: "qrc:/assets/image/seen-season.svg"
                    sourceSize: Qt.size(16, 16)
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: card.entry.chip
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textLatin
                }
            }
        }
    }
    Text {
        id: titleText
        objectName: "landscapeTitle"
        anchors.top: box.bottom
        anchors.topMargin: 8
        width: parent.width
        text: card.entry.cardTitle
        textFormat: Text.PlainText
        color: "white"
        font.family: StyleConstants.textLatin.family
        font.pixelSize: 14
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        // The Latin title is laid out left to right.
        LayoutMirroring.enabled: false
        maximumLineCount: 1
        elide: Text.ElideNone
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
