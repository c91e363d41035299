import QtQuick
import Kivorel.Core

// A row of the social card: the icon on its gradient box, the title and the subtitle.
Item {
    id: row
    property string title
    property string subtitle
    property string icon
    property color fromColor
    property color toColor
    signal tapped

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Item {
            width: 42
            height: 42
            Rectangle {
                // The shadow: the first colour at 35 %, 2 lower.
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.bottomMargin: -2
                radius: 10
                color: StyleConstants.alpha(row.fromColor, 0.35)
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: row.fromColor
                    }
                    GradientStop {
                        position: 1
                        color: row.toColor
                    }
                }
                Image {
                    anchors.centerIn: parent
                    source: row.icon
                    sourceSize: Qt.size(26, 26)
                    width: 26
                    height: 26
                }
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.left: parent.left
                text: row.title
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
            Text {
                anchors.left: parent.left
                text: row.subtitle
                textFormat: Text.PlainText
                color: StyleConstants.hint
                font: StyleConstants.textFootnote
            }
        }
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: row.tapped()
    }
}
