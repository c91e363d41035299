import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The conversation drawn from the bottom (newest last) with date headers, and the input
// bar while the ticket takes answers. Return does not send.
Rectangle {
    id: root
    objectName: "chatMessages"
    property var messages
    property string userID
    property bool canSendMessage: true
    signal send(string text)
    readonly property bool hasText: input.text.length > 0
    readonly property alias inputText: input.text

    function restore(text) {
        input.text = text;
    }

    color: StyleConstants.panel

    ListView {
        id: list
        objectName: "chatList"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.left: parent.left
        anchors.bottom: bar.visible ? bar.top : parent.bottom
        anchors.margins: 12
        clip: true
        verticalLayoutDirection: ListView.BottomToTop
        model: root.messages
        spacing: 0
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
        }

        delegate: Column {
            id: entry
            required property int index
            required property string text
            required property bool own
            required property bool showHeader
            required property string headerText
            required property bool runFirst
            required property bool runLast
            required property string link
            objectName: "chatEntry" + index
            width: ListView.view.width
            topPadding: runFirst ? 8 : 2

            Item {
                width: parent.width
                height: entry.showHeader ? 36 : 0
                visible: entry.showHeader
                Text {
                    objectName: "chatHeader"
                    anchors.centerIn: parent
                    text: entry.headerText
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textYekanDescription
                }
            }
            Item {
                width: parent.width
                height: bubble.height
                Rectangle {
                    id: bubble
                    objectName: entry.own ? "ownBubble" : "otherBubble"
                    // The user's own on the right, support's on the left.
                    anchors.left: entry.own ? parent.left : undefined
                    anchors.right: entry.own ? undefined : parent.right
                    readonly property real maxWidth: Math.min(440, parent.width * 0.72)
                    width: Math.min(maxWidth, Math.max(body.implicitWidth, linkText.visible ? linkText.implicitWidth : 0) + 28)
                    height: content.implicitHeight + 20
                    radius: 20
                    color: entry.own ? StyleConstants.dark : StyleConstants.orange
                    Column {
                        id: content
                        anchors.centerIn: parent
                        width: parent.width - 28
                        spacing: 4
                        Text {
                            id: body
                            width: parent.width
                            text: entry.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            color: entry.own ? "white" : StyleConstants.dark
                            font: StyleConstants.textYekanNormalLight
                        }
                        // An address opens in the browser; nothing is fetched from it.
                        Text {
                            id: linkText
                            objectName: "chatLink"
                            visible: entry.link.length > 0
                            width: parent.width
                            text: entry.link
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            font.underline: true
                            font.pixelSize: 13
                            color: entry.own ? StyleConstants.orange : StyleConstants.dark
                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }
                            TapHandler {
                                onTapped: Formatting.launch(entry.link)
                            }
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "chatEmpty"
        anchors.centerIn: list
        visible: list.count === 0
        text: "..."
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textYekanNormalLight
    }

    Rectangle {
        id: bar
        objectName: "chatInputBar"
        visible: root.canSendMessage
        anchors.right: parent.right
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 12
        height: 52
        radius: 16
        color: Theme.background
        border.width: 1
        border.color: input.activeFocus ? StyleConstants.orange : StyleConstants.outline

        Row {
            id: sendBox
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            visible: root.hasText
            width: visible ? implicitWidth : 0
            Rectangle {
                objectName: "chatSendButton"
                width: 36
                height: 36
                radius: 8
                color: StyleConstants.orange
                Image {
                    anchors.centerIn: parent
                    source: "qrc:/assets/image/chat_2.svg"
                    sourceSize: Qt.size(20, 20)
                }
                TapHandler {
                    onTapped: {
                        const typed = input.text;
                        input.text = "";
                        root.send(typed);
                    }
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
            Rectangle {
                width: 1
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                color: StyleConstants.divider
            }
        }
        TextInput {
            id: input
            objectName: "chatInput"
            anchors.right: sendBox.left
            anchors.left: parent.left
            anchors.rightMargin: 8
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            color: "white"
            font: StyleConstants.textIranSansDescriptionNormal
            horizontalAlignment: TextInput.AlignLeft
            selectByMouse: true
            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0
                text: "پیام خود را بنویسید ..."
                textFormat: Text.PlainText
                color: StyleConstants.hint
                font: input.font
            }
        }
    }
}
