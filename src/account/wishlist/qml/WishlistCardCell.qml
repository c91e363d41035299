import QtQuick
import Kivorel.Data

// The poster card of one wishlist entry: the film card for "Movies", the series card for
// any other type, each with its delete button.
Item {
    id: cell
    property var record
    signal remove
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: cell.width
        sourceComponent: cell.record && cell.record.film ? film : series
    }
    Component {
        id: film
        MiniItemsWidget {
            item: cell.record
            showDelete: true
            showAdd: false
            Component.onCompleted: onDelete = () => cell.remove()
        }
    }
    Component {
        id: series
        StatusMiniItemsWidget {
            item: cell.record
            showDelete: true
            Component.onCompleted: onDelete = () => cell.remove()
        }
    }
}
