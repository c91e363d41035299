import QtQuick
import Kivorel.Core
import Kivorel.Catalogue
import Kivorel.Data

// The signed-in user's watch history: resume or delete an entry. Takes no space
// while the history is empty.
Column {
    id: row
    property HomeController controller

    width: parent ? parent.width : 0
    visible: controller.historyCount > 0
    height: visible ? implicitHeight : 0
    topPadding: 32 // the gap above the header, without an item

    RowHeader {
        objectName: "historyHeader"
        title: "مشاهده ها"
        arrows: true
        onBack: list.scrollBy(-1)
        onForward: list.scrollBy(1)
        onMore: row.controller.historyAll()
    }
    Item {
        width: 1
        height: 16
    }
    HomeRowList {
        id: list
        objectName: "historyList"
        controller: row.controller
        storageKey: "home_seen_movies"
        width: row.width
        height: 200
        model: row.controller.history
        delegate: HistoryCardView {
            id: card
            required property int index
            required postID
            required title
            required release
            required image
            required seasonLine
            required remainingText
            required ring
            objectName: "historyCard-" + index
            width: 370
            height: 200
            lifted: row.controller.hoveredCard === card.index
            onHoverChanged: hovered => row.controller.hoveredCard = hovered ? card.index : (row.controller.hoveredCard === card.index ? -1 : row.controller.hoveredCard)
            onResume: row.controller.resume(card.index)
            onRemove: row.controller.deleteItem(card.postID === "" ? "0" : card.postID, card.index)
        }
    }
}
