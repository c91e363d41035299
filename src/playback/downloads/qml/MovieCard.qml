import QtQuick
import Kivorel.Core

// One file of a film version: the action part and the information part.
Rectangle {
    id: card
    required property var modelData
    property color groupColor: StyleConstants.orange
    property bool dubbed: false
    signal launch(string url)
    signal copy(string url)

    objectName: "movieCard_" + modelData.quality
    height: 96 + (modelData.note !== "" ? 30 : 0)
    radius: 12
    color: StyleConstants.panelLight

    MouseArea {
        anchors.fill: parent
        enabled: card.modelData.access
        cursorShape: card.modelData.access ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.launch(card.modelData.link)
    }
    // Action part, at the start: the direct link, its copy button, then the dubbed sounds.
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.top: parent.top
        anchors.topMargin: 20
        spacing: 14
        Image {
            visible: !card.modelData.access
            height: 55
            width: 120
            source: "qrc:/assets/image/pro-account.svg"
        }
        Row {
            visible: card.modelData.access
            spacing: 8
            Rectangle {
                objectName: "directLink"
                radius: 8
                height: 34
                width: directRow.implicitWidth + 16
                color: StyleConstants.alpha(card.groupColor, 0.12)
                Row {
                    id: directRow
                    anchors.centerIn: parent
                    spacing: 6
                    Image {
                        width: 22
                        height: 22
                        source: "qrc:/assets/image/receive-square.svg"
                    }
                    Text {
                        text: "دانلود با لینک مستقیم"
                        color: card.groupColor
                        font: StyleConstants.textNote
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.launch(card.modelData.link)
                }
            }
            Image {
                objectName: "copyButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                source: "qrc:/assets/image/copy-link.svg"
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.copy(card.modelData.link)
                }
            }
            Repeater {
                model: card.dubbed && card.modelData.sounds ? card.modelData.sounds : []
                delegate: Row {
                    required property var modelData
                    spacing: 6
                    Rectangle {
                        radius: 8
                        height: 34
                        width: soundRow.implicitWidth + 16
                        color: StyleConstants.alpha(StyleConstants.green, 0.12)
                        Row {
                            id: soundRow
                            anchors.centerIn: parent
                            spacing: 6
                            Image {
                                width: 22
                                height: 22
                                source: "qrc:/assets/image/volume-high.svg"
                            }
                            Text {
                                text: modelData.title
                                textFormat: Text.PlainText
                                color: StyleConstants.green
                                font: StyleConstants.textNote
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: card.launch(modelData.link)
                        }
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        source: "qrc:/assets/image/copy-link.svg"
                        MouseArea {
                            anchors.fill: parent
                            onClicked: card.copy(modelData.link)
                        }
                    }
                }
            }
        }
    }
    // Information part, aligned to the end of the card.
    Column {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.top: parent.top
        anchors.topMargin: 14
        spacing: 8
        Item {
            anchors.right: parent.right
            width: firstLine.implicitWidth
            height: firstLine.implicitHeight
            Row {
                id: firstLine
                spacing: 8
                // The version and the quality read left to right: "SoftSub 1080p".
                LayoutMirroring.enabled: false
                Rectangle {
                    objectName: "versionBadge"
                    visible: card.modelData.badge !== ""
                    radius: 6
                    height: 24
                    width: b.implicitWidth + 12
                    color: StyleConstants.alpha(card.groupColor, 0.2)
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: b
                        anchors.centerIn: parent
                        text: card.modelData.badge
                        textFormat: Text.PlainText
                        color: card.groupColor
                        font: StyleConstants.textTag
                    }
                }
                Text {
                    objectName: "qualityText"
                    text: card.modelData.quality
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textSubtitle
                }
            }
        }
        Text {
            objectName: "sizeLine"
            anchors.right: parent.right
            text: "Size: " + card.modelData.size + "    Encoder: " + card.modelData.encoder
            textFormat: Text.PlainText
            color: StyleConstants.hint
            font: StyleConstants.textYekanSubtitle
        }
    }
    QualityNote {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        text: card.modelData.note
    }
}
