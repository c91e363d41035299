import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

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
    Item { width: 1; height: 16 }
    HomeRowList {
        id: list
        objectName: "historyList"
        controller: row.controller
        storageKey: "home_seen_movies"
        width: row.width
        height: 200
        model: row.controller.history
        delegate: Item {
            id: card
            required property int index
            required property string postID
            required property string title
            required property string release
            required property string image
            required property string seasonLine
            required property string remainingText
            required property real ring
            objectName: "historyCard-" + index
            width: 370; height: 200

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
                onHoveredChanged: gate.report(hovered, card)
                onPointChanged: gate.report(hovered, card)
            }
            GatedHover {
                id: gate
                onHoveredChanged: row.controller.hoveredCard = hovered ? card.index
                                  : (row.controller.hoveredCard === card.index ? -1 : row.controller.hoveredCard)
            }

            HoverLiftPoster {
                id: poster
                anchors.left: parent.left
                anchors.leftMargin: 16
                y: 40
                width: 90; height: 134
                hovered: row.controller.hoveredCard === card.index
                Rectangle {
                    width: 90; height: 134
                    radius: 16
                    clip: true
                    color: StyleConstants.panelLight
                    CachedImage { anchors.fill: parent; source: card.image; radius: 16 }
                }
                MouseArea {
                    objectName: "historyPoster"
                    width: 90; height: 134
                    onClicked: row.controller.resume(card.index)
                }
            }

            Column {
                anchors.left: poster.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.fontOf("IranSansMedium", 16)
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: card.release
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font: StyleConstants.fontOf("IranSansMedium", 16)
                    horizontalAlignment: Text.AlignLeft
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Row {
                    objectName: "seasonLine"
                    visible: card.seasonLine !== ""
                    anchors.left: parent.left
                    spacing: 6
                    Image { source: "qrc:/assets/image/seen-season.svg"; sourceSize: Qt.size(16, 16) }
                    Text { text: card.seasonLine; textFormat: Text.PlainText; color: "white"; font: StyleConstants.fontOf("Poppins", 12) }
                }
                Row {
                    anchors.left: parent.left
                    spacing: 6
                    RemainingRing { value: card.ring }
                    Text {
                        objectName: "remainingText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.remainingText
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font: StyleConstants.fontOf("IranSansMedium", 11)
                    }
                }
                Row {
                    anchors.left: parent.left
                    spacing: 8
                    Image {
                        objectName: "historyContinue"
                        source: "qrc:/assets/image/continue.svg"
                        height: 50; fillMode: Image.PreserveAspectFit
                        sourceSize.height: 50
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.controller.resume(card.index) }
                    }
                    Image {
                        objectName: "historyDelete"
                        source: "qrc:/assets/image/delete-seen.svg"
                        height: 50; fillMode: Image.PreserveAspectFit
                        sourceSize.height: 50
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: row.controller.deleteItem(card.postID === "" ? "0" : card.postID, card.index)
                        }
                    }
                }
            }
        }
    }
}
