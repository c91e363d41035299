import QtQuick

// The catalogue's film poster card, loaded by its address, with its optional buttons.
Loader {
    id: cell
    property var record
    property bool showAdd: false
    property bool showDelete: false
    signal add()
    signal remove()
    source: "qrc:/Kivorel/Catalogue/cards/qml/MiniItemsWidget.qml"
    onLoaded: {
        item.item = Qt.binding(() => cell.record)
        item.showAdd = Qt.binding(() => cell.showAdd)
        item.showDelete = Qt.binding(() => cell.showDelete)
        item.onAdd = () => cell.add()
        item.onDelete = () => cell.remove()
        item.width = Qt.binding(() => cell.width)
    }
}
