import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Details

// A title's comments: a two-column masonry (each comment into the shorter column), "more"
// while pages may follow, and the reply sheet. Inside the title page it grows with its
// content; as the "/comments" page it scrolls by itself.
Item {
    id: page
    objectName: "commentsPage"
    property string postID
    property bool isLoggedIn: false
    property bool embedded: false
    readonly property CommentsPageController controller: commentsController
    implicitHeight: column.height

    CommentsPageController {
        id: commentsController
        postID: page.postID
        isLoggedIn: page.isLoggedIn
    }
    Timer { id: openSoon; interval: 0; running: true; onTriggered: commentsController.open() }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.height
        interactive: !page.embedded
        clip: !page.embedded

        Column {
            id: column
            x: 16
            width: flick.width - 32
            spacing: 16

            EmptyPlaceholder {
                objectName: "commentsEmpty"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: commentsController.empty
            }

            Item {
                id: grid
                objectName: "commentsGrid"
                visible: !commentsController.empty
                width: parent.width
                height: visible ? layoutHeight : 0
                property real layoutHeight: 0
                readonly property real gap: 12
                readonly property real columnWidth: (width - gap) / 2

                Repeater {
                    id: cells
                    model: commentsController.comments
                    delegate: _buildLoadedComments
                    onItemAdded: layoutSoon.restart()
                    onItemRemoved: layoutSoon.restart()
                }
                Item {
                    id: loadingCell
                    visible: commentsController.loading
                    width: grid.columnWidth
                    height: 150
                    LoadingPlaceholder { anchors.centerIn: parent; visible: parent.visible }
                    onVisibleChanged: layoutSoon.restart()
                }
                onWidthChanged: layoutSoon.restart()
                Timer { id: layoutSoon; interval: 0; onTriggered: grid.relayout() }

                // Each cell goes into the column that is shorter so far; the first column
                // is the right-hand one.
                function relayout() {
                    let heights = [0, 0]
                    const place = (item) => {
                        const c = heights[0] <= heights[1] ? 0 : 1
                        item.x = c === 0 ? grid.width - grid.columnWidth : 0
                        item.y = heights[c]
                        heights[c] += item.height + grid.gap
                    }
                    for (let i = 0; i < cells.count; ++i) {
                        const item = cells.itemAt(i)
                        if (item)
                            place(item)
                    }
                    if (loadingCell.visible)
                        place(loadingCell)
                    grid.layoutHeight = Math.max(0, Math.max(heights[0], heights[1]) - grid.gap)
                }
            }

            Item {
                objectName: "moreComments"
                visible: commentsController.showMore
                width: parent.width
                height: visible ? 44 : 0
                Row {
                    id: moreRow
                    anchors.centerIn: parent
                    spacing: 8
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22; height: 22
                        sourceSize: Qt.size(44, 44)
                        source: "qrc:/assets/image/single_28.svg"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "نمایش بـــیشتر"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.fontOf("IranSansBold", 15)
                    }
                }
                MouseArea {
                    anchors.centerIn: parent
                    width: moreRow.width + 24
                    height: parent.height
                    cursorShape: Qt.PointingHandCursor
                    onClicked: commentsController.loadMore()
                }
            }

            Item { width: 1; height: 320 }
        }
    }

    // One comment on the title with its replies.
    Component {
        id: _buildLoadedComments
        CommentView {
            required property var model
            required property int index
            objectName: "comment_" + index
            width: grid.columnWidth
            comment: model
            controller: commentsController
            onHeightChanged: layoutSoon.restart()
        }
    }

    // The reply sheet lies above the whole window.
    CommentSheet {
        parent: OverlayLayer.item ? OverlayLayer.item : (page.Window.window ? page.Window.window.contentItem : page)
        z: 1001
        composer: commentsController.composer
    }
}
