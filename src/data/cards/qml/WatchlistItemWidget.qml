import QtQuick
import Kivorel.Core
import Kivorel.Data

// The card of one list: its first four images, its title, its owner and date. A click
// opens the list's items page.
Rectangle {
    id: card
    // Any record with id, title, userName, date and images.
    property var record
    property bool outsideSavedLists: true
    readonly property var images: record && record.images ? record.images : []
    objectName: "watchlistCard"
    implicitWidth: 200
    implicitHeight: 210 + titleRow.height + 1 + infoRow.height
    color: StyleConstants.panel
    radius: 16
    opacity: hover.hovered ? 0.85 : 1
    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: WatchlistCardNavigation.openItems(card.record ? card.record.id || "" : "", card.record ? card.record.title || "" : "", card.outsideSavedLists)
    }

    // Four square cells; a cell without an image shows the panel.
    Item {
        id: imageGrid
        width: parent.width
        height: 210
        readonly property real gap: 16 / 3
        readonly property real cell: Math.min((width - 3 * gap) / 2, (height - 3 * gap) / 2)
        Grid {
            anchors.centerIn: parent
            columns: 2
            spacing: imageGrid.gap
            Repeater {
                model: 4
                delegate: Rectangle {
                    id: imageCell
                    required property int index
                    width: imageGrid.cell
                    height: imageGrid.cell
                    radius: 8
                    color: StyleConstants.panelLight
                    CachedImage {
                        anchors.fill: parent
                        radius: 8
                        visible: imageCell.index < card.images.length
                        source: imageCell.index < card.images.length ? card.images[imageCell.index] : ""
                    }
                }
            }
        }
    }
    Text {
        id: titleRow
        objectName: "watchlistCardTitle"
        anchors {
            top: imageGrid.bottom
            left: parent.left
            right: parent.right
            leftMargin: 8
            rightMargin: 8
        }
        topPadding: 16
        bottomPadding: 16
        text: card.record ? card.record.title || "" : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
        LayoutMirroring.enabled: false // the card lays its title out left to right
        color: "white"
        font: StyleConstants.textYekanDescriptionBold
    }
    Rectangle {
        id: rule
        anchors.top: titleRow.bottom
        width: parent.width
        height: 1
        color: StyleConstants.dark
    }
    Row {
        id: infoRow
        anchors {
            top: rule.bottom
            left: parent.left
            leftMargin: 8
        }
        width: parent.width - 16
        topPadding: 16
        bottomPadding: 16
        spacing: 8
        LayoutMirroring.enabled: false // owner and date read left to right on the card
        EvaIcon {
            name: "person-outline"
            size: 17
            color: StyleConstants.hint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "watchlistCardOwner"
            width: Math.min(implicitWidth, infoRow.width - 17 - 16 - dateText.implicitWidth)
            text: card.record ? card.record.userName || "" : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font: StyleConstants.textYekanSmall
        }
        Text {
            id: dateText
            text: card.record ? card.record.date || "" : ""
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanSmall
        }
    }
}
