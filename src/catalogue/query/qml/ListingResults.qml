import QtQuick
import Kivorel.Core
import Kivorel.Catalogue
import Kivorel.Data

// The poster grid of a preset list and its numbered pages.
Column {
    id: results
    required property var controller
    property real windowWidth: width
    spacing: 16

    Grid {
        id: grid
        objectName: "resultsGrid"
        x: 8
        width: parent.width - 16
        columns: StyleConstants.itemsCount(results.windowWidth, true)
        columnSpacing: 4
        rowSpacing: 16
        readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
        Repeater {
            model: results.controller.results
            // The film card (MiniItemsWidget) or the series card (StatusMiniItemsWidget) as the
            // one body they share: a new page changes the rows in place and each card reads its
            // row again, whatever kind it turns into.
            delegate: PosterCardBody {
                id: card
                required property int index
                objectName: "resultCard-" + index
                required property string type
                width: grid.cellWidth
                filmCard: type === "Movies"
                item: results.controller.itemAt(index)
                Connections {
                    target: results.controller.results
                    function onDataChanged(from, to) {
                        if (card.index >= from.row && card.index <= to.row)
                            card.item = results.controller.itemAt(card.index);
                    }
                }
            }
        }
    }

    CustomNumberPaginator {
        anchors.horizontalCenter: parent.horizontalCenter
        totalPages: results.controller.totalPages
        onPageChanged: results.controller.onReturnFromSearchOptions(false)
    }
}
