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
                    onItemAdded: (index, item) => grid.placeFrom(index)
                    onItemRemoved: grid.placeFrom(0)
                }
                Item {
                    id: loadingCell
                    visible: commentsController.loading
                    width: grid.columnWidth
                    height: 150
                    LoadingPlaceholder { anchors.centerIn: parent; visible: parent.visible }
                    onVisibleChanged: grid.placeFrom(cells.count)
                }
                onWidthChanged: placeFrom(0)
                Timer { id: cullSoon; interval: 0; onTriggered: grid.cull() }
                Connections {
                    target: page.Window.window
                    function onHeightChanged() { cullSoon.restart() }
                }
                // Any move of the grid in the window (its own scroller's or the title page's)
                // moves every cell: each item above it is watched once.
                property var watched: []
                Component.onCompleted: {
                    for (let p = grid.parent; p; p = p.parent) {
                        p.yChanged.connect(cullSoon.restart)
                        watched.push(p)
                    }
                }
                // Items above may outlive the page.
                Component.onDestruction: {
                    for (const p of watched) {
                        if (p)
                            p.yChanged.disconnect(cullSoon.restart)
                    }
                }

                // Cells more than a window's height outside the window keep their place
                // and their size but are not drawn: every cell drawn costs its draw calls
                // in each frame, seen or not, and the list only grows.
                function cull() {
                    const win = page.Window.window
                    if (!win)
                        return
                    const reach = win.height
                    const top = grid.mapToItem(null, 0, 0).y
                    for (let i = 0; i < cells.count; ++i) {
                        const item = cells.itemAt(i)
                        if (item)
                            item.opacity = top + item.y + item.height < -reach || top + item.y > 2 * reach ? 0 : 1
                    }
                }

                // Each cell goes into the column that is shorter so far; the first column
                // is the right-hand one. Cells before `first` keep their places, so a page
                // appended, or a cell grown while the frame is laid out, moves only the cells
                // after it, and before that frame is drawn.
                function placeFrom(first) {
                    const right = grid.width - (grid.width - grid.gap) / 2
                    let heights = [0, 0]
                    for (let i = 0; i < Math.min(first, cells.count); ++i) {
                        const item = cells.itemAt(i)
                        if (!item)
                            continue
                        const c = item.x === right ? 0 : 1
                        heights[c] = Math.max(heights[c], item.y + item.height + grid.gap)
                    }
                    const place = (item) => {
                        const c = heights[0] <= heights[1] ? 0 : 1
                        item.x = c === 0 ? right : 0
                        item.y = heights[c]
                        heights[c] += item.height + grid.gap
                    }
                    for (let i = Math.max(0, first); i < cells.count; ++i) {
                        const item = cells.itemAt(i)
                        if (item)
                            place(item)
                    }
                    if (loadingCell.visible)
                        place(loadingCell)
                    grid.layoutHeight = Math.max(0, Math.max(heights[0], heights[1]) - grid.gap)
                    grid.cull()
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
            onHeightChanged: grid.placeFrom(index)
        }
    }

    // The reply sheet lies above the whole window.
    CommentSheet {
        parent: OverlayLayer.item ? OverlayLayer.item : (page.Window.window ? page.Window.window.contentItem : page)
        z: 1001
        composer: commentsController.composer
    }
}
