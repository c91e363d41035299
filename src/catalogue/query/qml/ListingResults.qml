import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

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
            delegate: Loader {
                required property int index
                required property string type
                width: grid.cellWidth
                sourceComponent: type === "Movies" ? filmCard : seriesCard
                onLoaded: item.item = results.controller.itemAt(index)
            }
        }
    }

    CustomNumberPaginator {
        anchors.horizontalCenter: parent.horizontalCenter
        totalPages: results.controller.totalPages
        onPageChanged: results.controller.onReturnFromSearchOptions(false)
    }

    Component { id: filmCard; MiniItemsWidget {} }
    Component { id: seriesCard; StatusMiniItemsWidget {} }
}
