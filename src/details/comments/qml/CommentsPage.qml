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
    Timer {
        id: openSoon
        interval: 0
        running: true
        onTriggered: commentsController.open()
    }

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

            // Each cell goes into the column that is shorter so far, the right-hand one
            // first; the cells are placed once per frame, before it is drawn.
            MasonryColumns {
                id: grid
                objectName: "commentsGrid"
                visible: !commentsController.empty
                width: parent.width
                height: visible ? contentHeight : 0
                gap: 12
                panelColor: StyleConstants.color("commentPanel")
                panelRadius: 16

                Repeater {
                    id: cells
                    model: commentsController.comments
                    delegate: _buildLoadedComments
                }
                Item {
                    id: loadingCell
                    visible: commentsController.loading
                    width: grid.columnWidth
                    height: 150
                    LoadingPlaceholder {
                        anchors.centerIn: parent
                        visible: parent.visible
                    }
                }
                Timer {
                    id: cullSoon
                    interval: 0
                    onTriggered: grid.cull()
                }
                Connections {
                    target: page.Window.window
                    function onHeightChanged() {
                        cullSoon.restart();
                    }
                }
                // Any move of the grid in the window (its own scroller's or the title page's)
                // moves every cell: each item above it is watched once, and the cells are
                // culled at once, before the frame that shows the move is drawn.
                property var watched: []
                Component.onCompleted: {
                    for (let p = grid.parent; p; p = p.parent) {
                        p.yChanged.connect(grid.cull);
                        watched.push(p);
                    }
                }
                // Items above may outlive the page.
                Component.onDestruction: {
                    for (const p of watched) {
                        if (p)
                            p.yChanged.disconnect(grid.cull);
                    }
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
                        width: 22
                        height: 22
                        sourceSize: Qt.size(44, 44)
                        source: "qrc:/assets/image/single_28.svg"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "نمایش بـــیشتر"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textCardHeading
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

            Item {
                width: 1
                height: 320
            }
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
            replyDelegate: _replyCell
        }
    }

    // A reply, made by the view it answers straight in its column, with its values, so its
    // texts are laid out once, at their width. The first of a thread carries the dashed
    // separator, drawn from the far side of the indent by the columns.
    Component {
        id: _replyCell
        CommentView {
            id: reply
            required property var modelData
            required property int index
            objectName: "reply_" + index
            anchors.left: parent ? parent.left : undefined
            anchors.leftMargin: 20
            width: parent ? parent.width - 20 : 0
            isReply: true
            replyIndex: index
            depth: parent ? parent.replyDepth : 1
            comment: modelData
            controller: commentsController
            replyDelegate: _replyCell
            // The columns draw its dashes with the panels.
            Item {
                objectName: "threadDashes"
                readonly property color dashColor: Theme.white70
                readonly property real dashHeight: 3
                visible: reply.index === 0
                anchors.left: reply.left
                anchors.leftMargin: -14
                width: 1
                height: 35
            }
        }
    }

    // The reply sheet lies above the whole window.
    CommentSheet {
        parent: OverlayLayer.item ? OverlayLayer.item : (page.Window.window ? page.Window.window.contentItem : page)
        z: 1001
        composer: commentsController.composer
    }
}
