import QtQuick
import Kivorel.Core
import Kivorel.Catalogue
import Kivorel.Data

// One server-defined row: header with arrows, then posters or landscape cards.
Column {
    id: row
    property HomeController controller
    property var section
    property int sectionIndex
    readonly property bool narrow: Responsive.isMobile(Window.width)

    width: parent ? parent.width : 0
    visible: section.shown
    height: visible ? implicitHeight : 0
    topPadding: 32 // the gap above the header, without an item
    spacing: 0

    RowHeader {
        objectName: "rowHeader-" + row.sectionIndex
        title: row.section.title
        arrows: true
        onBack: list.scrollBy(-1)
        onForward: list.scrollBy(1)
        onMore: row.controller.more(row.sectionIndex)
    }
    Item {
        width: 1
        height: 16
    }
    HomeRowList {
        id: list
        objectName: "rowList-" + row.sectionIndex
        controller: row.controller
        storageKey: row.section.storageKey
        width: row.width
        height: row.section.landscape ? 265 : (row.narrow ? 300 : 340)
        spacing: row.section.landscape ? 8 : 8
        model: row.visible ? row.section.cards : []
        // A row is all posters or all landscape cards: the card itself is the delegate.
        delegate: row.section.landscape ? landscape : poster
    }
    Component {
        id: poster
        MiniItemsWidget {
            required property var modelData
            required property int index
            objectName: "rowCard-" + index
            width: 200
            item: modelData
        }
    }
    Component {
        id: landscape
        LandscapeCard {
            required property var modelData
            required property int index
            objectName: "rowCard-" + index
            entry: modelData
            onClicked: row.controller.openTitle(modelData.postID)
        }
    }
}
