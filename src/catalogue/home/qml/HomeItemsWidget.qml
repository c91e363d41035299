import QtQuick
import Kivorel.Core
import Kivorel.Catalogue
import Kivorel.Data

// A row of film posters under a header (the fixed layout's newest films).
Column {
    id: row
    property HomeController controller
    property var section
    property int sectionIndex
    readonly property bool narrow: Responsive.isMobile(Window.width)

    width: parent ? parent.width : 0
    RowHeader {
        objectName: "rowHeader-" + row.sectionIndex
        title: row.section.title
        onMore: row.controller.more(row.sectionIndex)
    }
    Item {
        width: 1
        height: 16
    }
    HomeRowList {
        objectName: "rowList-" + row.sectionIndex
        controller: row.controller
        storageKey: row.section.storageKey
        width: row.width
        height: row.narrow ? 300 : 340
        spacing: 8
        model: row.section.cards
        delegate: MiniItemsWidget {
            required property var modelData
            required property int index
            objectName: "rowCard-" + index
            width: 200
            item: modelData
        }
    }
}
