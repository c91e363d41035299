import QtQuick
import Kivorel.Core

// One ranked chart entry: poster with its rank, title, genres, rating and plot.
Item {
    id: row
    property int rank
    property var entry
    signal clicked
    height: 220 + 16 + 16
    objectName: "chartRow-" + (rank - 1)

    Rectangle {
        anchors {
            fill: parent
            leftMargin: 16
            rightMargin: 16
            topMargin: 16
        }
        radius: 16
        color: StyleConstants.listCard

        Item {
            id: posterBox
            anchors {
                left: parent.left
                leftMargin: 8
                top: parent.top
                topMargin: 8
            }
            width: 150
            height: 220
            CachedImage {
                anchors.fill: parent
                radius: 16
                source: row.entry.poster || ""
            }
            Rectangle {
                objectName: "rank"
                x: 62.5
                y: -17
                width: 35
                height: 35
                radius: 17.5
                color: StyleConstants.orange
                border {
                    color: "black"
                    width: 4
                }
                Text {
                    objectName: "rankText"
                    anchors.centerIn: parent
                    text: row.rank
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textYekanDescriptionBold
                }
            }
        }

        Column {
            anchors {
                left: posterBox.right
                leftMargin: 16
                right: parent.right
                rightMargin: 32
                top: parent.top
                topMargin: 32
            }
            spacing: 24
            Row {
                width: parent.width
                spacing: 16
                Text {
                    text: row.entry.title || ""
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textYekanTitleBoldLight
                }
                Text {
                    visible: row.entry.hasGenre === true
                    text: "ژانر:"
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textYekanDescriptionBold
                    anchors.verticalCenter: parent.verticalCenter
                }
                Row {
                    spacing: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        id: genres
                        model: row.entry.genre || []
                        delegate: Rectangle {
                            required property var modelData
                            width: chip.implicitWidth + 32
                            height: 30
                            radius: 16 / 1.5
                            color: "transparent"
                            border {
                                color: StyleConstants.alpha("white", 0.15)
                                width: 1
                            }
                            Text {
                                id: chip
                                anchors.centerIn: parent
                                text: modelData.name || ""
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanDescriptionBold
                            }
                        }
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 8
                Text {
                    text: (row.entry.imdbRate || "-") + "/10"
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textChartRate
                }
                Image {
                    source: "qrc:/assets/image/single_4.svg"
                    sourceSize.height: 15
                    anchors.verticalCenter: parent.verticalCenter
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: votes.implicitWidth + 16
                    height: votes.implicitHeight + 8
                    radius: 8
                    color: "transparent"
                    border {
                        color: StyleConstants.alpha("white", 0.15)
                        width: 1
                    }
                    Text {
                        id: votes
                        anchors.centerIn: parent
                        text: (row.entry.votes || "-") + " رای"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textKivorelSliderRate
                    }
                }
            }
            Text {
                width: parent.width
                text: row.entry.plot || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignJustify
                maximumLineCount: 3
                elide: Text.ElideRight
                color: "white"
                font: StyleConstants.textYekanDescription
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
}
