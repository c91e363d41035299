import QtQuick
import Kivorel.Core

// The bare page: a grid of the same posters through the same image item at the
// card's poster size, fed a list of addresses.
GridView {
    id: grid
    objectName: "bareGrid"
    property int columns: 1
    property var urls: []
    cellWidth: width / columns
    cellHeight: 260 + 24
    cacheBuffer: 4000
    model: urls
    delegate: CachedImage {
        required property var modelData
        width: Math.min(200, grid.cellWidth - 4); height: 260
        source: modelData
    }
}
