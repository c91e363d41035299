import QtQuick
import Kivorel.Data

// The film poster card with its optional buttons, their presses as signals.
Item {
    id: cell
    property var record
    property bool showAdd: false
    property bool showDelete: false
    signal add
    signal remove
    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    MiniItemsWidget {
        id: card
        width: cell.width
        item: cell.record
        showAdd: cell.showAdd
        showDelete: cell.showDelete
        // Plain function members of the card, not its signals.
        Component.onCompleted: {
            card.onAdd = () => cell.add();
            card.onDelete = () => cell.remove();
        }
    }
}
