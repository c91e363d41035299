import QtQuick
import QtQuick.Window
import Kivorel.Core

// A grid of tiles with the column count of the window's width (less space).
Flickable {
    id: flick
    property var tiles // a list model of tiles
    property alias delegate: repeater.delegate
    readonly property int columns: StyleConstants.itemsCount(Window.width > 0 ? Window.width : width, true)
    readonly property real cellWidth: (width - 16 - 8 * (columns - 1)) / columns
    contentHeight: grid.height + 32
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    Grid {
        id: grid
        x: 8
        y: 16
        columns: flick.columns
        columnSpacing: 8
        rowSpacing: 16
        Repeater {
            id: repeater
            model: flick.tiles
        }
    }
}
