import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

// The fixed layout's updated-series row of landscape cards.
Column {
    id: row
    property HomeController controller
    property var section
    property int sectionIndex

    width: parent ? parent.width : 0
    Item {
        width: 1
        height: 32
    }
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
        height: 265
        spacing: 8
        leftMargin: 24
        model: row.section.cards
        delegate: LandscapeCard {
            required property var modelData
            entry: modelData
            onClicked: row.controller.openTitle(modelData.postID)
        }
    }
}
