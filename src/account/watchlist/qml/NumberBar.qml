import QtQuick
import Kivorel.Core

// The shared number paginator, loaded by its address; `chosen` follows a click, the page
// already stored in the bar's current page.
Loader {
    id: bar
    property int totalPages: 1
    signal chosen()
    source: "qrc:/Kivorel/Catalogue/search/qml/CustomNumberPaginator.qml"
    onLoaded: item.totalPages = Qt.binding(() => bar.totalPages)
    Connections {
        target: bar.item
        ignoreUnknownSignals: true
        function onPageChanged(page) { bar.chosen() }
    }
}
