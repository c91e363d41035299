import QtQuick
import Kivorel.Core
import Kivorel.Details

// One comment with its replies nested beneath it. A comment on the title stands on a
// panel of its own; replies have none.
Item {
    id: view
    property var comment: ({})
    property bool isReply: false
    property int depth: 0
    // Among its thread's replies: the first follows the separator, the others stand a
    // little further from the reply above than the rows of a comment stand apart.
    property int replyIndex: 0
    property CommentsPageController controller
    // Draws each reply. A view cannot hold its own type, so its page hands it in; its
    // replies are made straight in the column below, without a loader each.
    property Component replyDelegate
    readonly property var replies: comment && comment.replies ? comment.replies : []
    readonly property real pad: isReply ? 0 : 16
    readonly property real lead: isReply && replyIndex > 0 ? 2 : 0

    implicitHeight: body.height + 2 * pad + lead
    height: implicitHeight

    // The columns it stands in draw its panel.
    readonly property bool panel: !isReply

    Column {
        id: body
        // Read by the replies made in it.
        readonly property int replyDepth: view.depth + 1
        x: view.pad
        y: view.pad + view.lead
        width: view.width - 2 * view.pad
        spacing: 10

        // The author, to whom it answers, and the date.
        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, date.implicitHeight)
            Row {
                id: heading
                objectName: "commentHeading"
                anchors.left: parent.left
                width: parent.width - date.implicitWidth - 12
                Text {
                    id: author
                    objectName: "commentAuthor"
                    width: Math.min(implicitWidth, heading.width - (answered.visible ? answered.implicitWidth : 0))
                    text: view.comment.commentAuthor || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font: StyleConstants.textYekanDescriptionBold
                }
                Text {
                    id: answered
                    objectName: "answeredTo"
                    visible: view.comment.isReplyTo === true
                    // Laid out only where it is shown.
                    text: visible ? " در پاسخ به " + " (" + (view.comment.replayname || "") + ") " : ""
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textNote
                }
            }
            Text {
                id: date
                objectName: "commentDate"
                anchors.right: parent.right
                anchors.verticalCenter: heading.verticalCenter
                text: view.comment.commentDate || ""
                textFormat: Text.PlainText
                color: StyleConstants.alpha("white", 0.6)
                font: StyleConstants.textYekanSmall
            }
        }

        // Plain text in place; only a spoiler pays for its badge and the blur, in a loader.
        Text {
            objectName: "commentText"
            visible: view.comment.spoiler !== true
            width: parent.width
            text: visible ? view.comment.commentContent || "" : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignJustify
            color: "white"
            font: StyleConstants.textYekanNormalLight
        }
        Loader {
            active: view.comment.spoiler === true
            visible: active
            width: parent.width
            sourceComponent: Column {
                spacing: 10
                Rectangle {
                    objectName: "spoilerBadge"
                    anchors.left: parent.left
                    width: badgeText.implicitWidth + 16
                    height: badgeText.implicitHeight + 6
                    radius: 8
                    color: StyleConstants.color("commentSpoilerBadge")
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: "حاوی اسپویل"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textTag
                    }
                }
                BlurOverlayText {
                    width: parent.width
                    text: view.comment.commentContent || ""
                }
            }
        }

        // Reply, then the like and dislike buttons at the far end.
        Item {
            width: parent.width
            height: 34
            // The columns draw its outline.
            Item {
                objectName: "replyButton"
                readonly property color outlineColor: StyleConstants.orange
                readonly property real outlineRadius: 10
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: replyText.implicitWidth + 28
                height: 32
                Text {
                    id: replyText
                    anchors.centerIn: parent
                    text: "پاسخ"
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textNote
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.controller.reply(view.comment.commentID, view.comment.commentAuthor)
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 18
                Row {
                    objectName: "commentLike"
                    spacing: 6
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        sourceSize: Qt.size(40, 40)
                        source: "qrc:/assets/image/single_20.svg"
                    }
                    Text {
                        objectName: "likeCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(view.comment.commentLike)
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textNote
                    }
                    // A handler, not an item: a child sized by the row would loop its layout.
                    TapHandler {
                        cursorShape: Qt.PointingHandCursor
                        onTapped: view.controller.likeComment(view.comment.commentID, true)
                    }
                }
                Row {
                    objectName: "commentDislike"
                    spacing: 6
                    Text {
                        objectName: "dislikeCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(view.comment.commentDislike)
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textNote
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        sourceSize: Qt.size(40, 40)
                        source: "qrc:/assets/image/single_21.svg"
                    }
                    // A handler, not an item: a child sized by the row would loop its layout.
                    TapHandler {
                        cursorShape: Qt.PointingHandCursor
                        onTapped: view.controller.likeComment(view.comment.commentID, false)
                    }
                }
            }
        }

        // The replies, each drawn by the page's reply view, indented under this one.
        Repeater {
            model: view.depth + 1 < (view.controller ? view.controller.maxReplyDepth : 0) ? view.replies : []
            delegate: view.replyDelegate
        }
    }
}
