import QtQuick
import Kivorel.Core

// Cards of one height in columns, each into the column shortest so far (the shared
// masonry placement). `delegate` is made per row of `model` with `index` set, and its
// `row`, when it has one, set to the row's roles, which follow the row when it changes.
Item {
    id: grid
    property var model
    property int count: repeater.count
    property int columns: 1
    property real columnGap: 4
    property real rowGap: 16
    property real cellHeight: 300
    property Component delegate
    // The flickable a long grid scrolls in, when it is its direct content: only the cards
    // in a band around its view are drawn, so a frame of a pane of hundreds of cards costs
    // what one of a screenful does. The band moves in whole rows, a view's height beyond
    // each edge, so the cards' visibility changes only as a row boundary is passed.
    property Flickable viewport: null
    readonly property real rowStep: cellHeight + rowGap
    readonly property real drawnTop: viewport ? Math.floor((viewport.contentY - y - viewport.height) / rowStep) * rowStep : 0
    readonly property real drawnBottom: viewport ? Math.ceil((viewport.contentY - y + 2 * viewport.height) / rowStep) * rowStep : 0
    readonly property real cellWidth: (width - columnGap * (columns - 1)) / Math.max(1, columns)
    readonly property var heights: {
        const out = [];
        for (let i = 0; i < count; ++i)
            out.push(cellHeight);
        return out;
    }
    readonly property var slots: Masonry.place(heights, columns, rowGap)
    implicitHeight: Masonry.height(heights, columns, rowGap)

    Repeater {
        id: repeater
        model: grid.model
        delegate: Loader {
            required property int index
            required property var model
            readonly property var slot: grid.slots[index] || ({
                    "column": 0,
                    "y": 0
                })
            // Columns run from the reading start (the right).
            x: grid.width - (slot.column + 1) * grid.cellWidth - slot.column * grid.columnGap
            y: slot.y
            width: grid.cellWidth
            height: grid.cellHeight
            visible: !grid.viewport || (y + height > grid.drawnTop && y < grid.drawnBottom)
            sourceComponent: grid.delegate
            onLoaded: {
                item.index = Qt.binding(() => index);
                if ("row" in item)
                    item.row = model;
            }
        }
    }
}
