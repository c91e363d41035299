import QtQuick
import Kivorel.Core
import Kivorel.Data

// One watch-history card: the lifting poster beside the title, release, "S…E…" line,
// remaining time with its ring, and the continue and delete icons. The owner keeps
// which card is hovered and acts on `resume` and `remove`.
Item {
    id: card
    property string postID
    property string title
    property string release
    property string image
    property string seasonLine
    property string remainingText
    property real ring: 0
    property bool lifted: false
    signal hoverChanged(bool hovered)
    signal resume
    signal remove

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: gate.report(hovered, card)
        onPointChanged: gate.report(hovered, card)
    }
    GatedHover {
        id: gate
        onHoveredChanged: card.hoverChanged(hovered)
    }

    HoverLiftPoster {
        id: poster
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 40
        width: 90
        height: 134
        hovered: card.lifted
        Rectangle {
            width: 90
            height: 134
            radius: 16
            clip: true
            color: StyleConstants.panelLight
            CachedImage {
                anchors.fill: parent
                source: card.image
                radius: 16
            }
        }
        MouseArea {
            objectName: "historyPoster"
            width: 90
            height: 134
            onClicked: card.resume()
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
            font: StyleConstants.textYekanNormalLight
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: card.release
            textFormat: Text.PlainText
            color: StyleConstants.hint
            font: StyleConstants.textYekanNormalLight
            horizontalAlignment: Text.AlignLeft
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            objectName: "seasonLine"
            visible: card.seasonLine !== ""
            anchors.left: parent.left
            spacing: 6
            Image {
                source: "qrc:/assets/image/seen-season.svg"
                sourceSize: Qt.size(16, 16)
            }
            Text {
                text: card.seasonLine
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textLatinSmall
            }
        }
        Row {
            anchors.left: parent.left
            spacing: 6
            RemainingRing {
                value: card.ring
            }
            Text {
                objectName: "remainingText"
                anchors.verticalCenter: parent.verticalCenter
                text: card.remainingText
                textFormat: Text.PlainText
                color: StyleConstants.hint
                font: StyleConstants.textTag
            }
        }
        Row {
            anchors.left: parent.left
            spacing: 8
            Image {
                objectName: "historyContinue"
                source: "qrc:/assets/image/continue.svg"
                height: 50
                fillMode: Image.PreserveAspectFit
                sourceSize.height: 50
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.resume()
                }
            }
            Image {
                objectName: "historyDelete"
                source: "qrc:/assets/image/delete-seen.svg"
                height: 50
                fillMode: Image.PreserveAspectFit
                sourceSize.height: 50
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.remove()
                }
            }
        }
    }
}
