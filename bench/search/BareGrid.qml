import QtQuick
import Kivorel.Core

// The bare page: a grid of the same posters through the same image item at the
// card's poster size, fed a list of addresses, and a page button where the page
// has the one the bench clicks.
Item {
    id: bare
    property int columns: 1
    property var urls: []
    // While a request runs, as the page hides its grid behind its placeholder.
    property bool waiting: false
    property point buttonAt
    signal pageClicked

    GridView {
        id: grid
        objectName: "bareGrid"
        anchors.fill: parent
        visible: !bare.waiting
        cellWidth: width / bare.columns
        cellHeight: 260 + 24
        cacheBuffer: 4000
        model: bare.urls
        delegate: CachedImage {
            required property var modelData
            width: Math.min(200, grid.cellWidth - 4)
            height: 260
            source: modelData
        }
    }
    MouseArea {
        x: bare.buttonAt.x - 22
        y: bare.buttonAt.y - 22
        width: 45
        height: 45
        onClicked: bare.pageClicked()
    }
}
