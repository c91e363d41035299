import QtQuick
import Kivorel.Core

// One quality and version of a season, with its episodes while open.
Rectangle {
    id: tile
    required property var modelData
    required property int index
    property int seasonIndex: 0
    property var controller
    property int columns: 4
    readonly property bool open: controller.openGroups.length > index && controller.openGroups[index] === true

    objectName: "group_" + seasonIndex + "_" + index
    radius: 12
    color: StyleConstants.panel
    height: body.implicitHeight + 24

    MouseArea {
        anchors.fill: parent
        onClicked: tile.controller.toggleGroup(tile.index)
    }
    Column {
        id: body
        x: 16
        y: 12
        width: tile.width - 32
        spacing: 10
        Item {
            width: parent.width
            height: 36
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Image {
                    objectName: "groupIcon"
                    width: 22
                    height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/assets/image/download-square.svg"
                }
                Text {
                    objectName: "groupQuality"
                    text: tile.modelData.quality
                    textFormat: Text.PlainText
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                    font: StyleConstants.textYekanDescriptionBold
                }
                Rectangle {
                    objectName: "groupBadge"
                    radius: 6
                    height: 24
                    width: gb.implicitWidth + 12
                    color: StyleConstants.alpha(tile.modelData.badgeColor, 0.2)
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: gb
                        anchors.centerIn: parent
                        text: tile.modelData.badge
                        textFormat: Text.PlainText
                        color: tile.modelData.badgeColor
                        font: StyleConstants.textTag
                    }
                }
                Rectangle {
                    width: 1
                    height: 20
                    color: StyleConstants.divider
                    anchors.verticalCenter: parent.verticalCenter
                }
                Image {
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/assets/image/episode-count.svg"
                }
                Text {
                    text: tile.modelData.count
                    textFormat: Text.PlainText
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                    font: StyleConstants.textNote
                }
                Rectangle {
                    width: 1
                    height: 20
                    color: StyleConstants.divider
                    anchors.verticalCenter: parent.verticalCenter
                }
                Image {
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/assets/image/download-receive-square.svg"
                }
                Text {
                    text: "حجم: "
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                    font: StyleConstants.textNote
                }
                Text {
                    text: tile.modelData.size
                    textFormat: Text.PlainText
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                    font: StyleConstants.textNote
                }
            }
            Image {
                objectName: "groupToggle"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 35
                height: 35
                source: tile.open ? "qrc:/assets/image/minus.svg" : "qrc:/assets/image/download-plus.svg"
            }
        }
        QualityNote {
            anchors.left: parent.left
            text: tile.modelData.note
        }
        Text {
            visible: tile.open && tile.modelData.episodes.length === 0
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ابتدا وارد حساب کاربری خود شوید"
            color: StyleConstants.orange
            font: StyleConstants.textButtonPrimaryColorYekanSmall
        }
        Grid {
            visible: tile.open && tile.modelData.episodes.length > 0
            width: parent.width
            columns: Math.max(1, tile.columns)
            rowSpacing: 16
            columnSpacing: 16
            Repeater {
                model: tile.open ? tile.modelData.episodes : []
                delegate: Rectangle {
                    id: episode
                    required property var modelData
                    required property int index
                    objectName: "episode_" + tile.seasonIndex + "_" + tile.index + "_" + index
                    width: (body.width - 16 * (Math.max(1, tile.columns) - 1)) / Math.max(1, tile.columns)
                    height: 53
                    radius: 10
                    color: StyleConstants.panelLight
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: tile.controller.launchUrl(episode.modelData.link, true, false)
                    }
                    Text {
                        objectName: "episodeTitle"
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: episode.modelData.title
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textNote
                    }
                    // After the title: the dubbed sound, then the copy button at the far end.
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Image {
                            visible: episode.modelData.dub !== ""
                            height: 28
                            width: 28
                            source: "qrc:/assets/image/musicsquare.svg"
                            MouseArea {
                                anchors.fill: parent
                                onClicked: tile.controller.launchUrl(episode.modelData.dub, true, false)
                            }
                        }
                        Rectangle {
                            objectName: "episodeCopy"
                            width: 30
                            height: 30
                            radius: 8
                            color: StyleConstants.alpha(tile.modelData.copyColor, 0.2)
                            Image {
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                                source: "qrc:/assets/image/copy-link.svg"
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: tile.controller.copyUrl(episode.modelData.link)
                            }
                        }
                    }
                }
            }
        }
        Row {
            visible: tile.open && tile.modelData.episodes.length > 0
            anchors.left: parent.left
            spacing: 12
            Rectangle {
                objectName: "copyAll"
                radius: 8
                height: 38
                width: ca.implicitWidth + 24
                color: StyleConstants.panelLight
                Text {
                    id: ca
                    anchors.centerIn: parent
                    text: "کپی تمامی لینک ها"
                    color: "white"
                    font: StyleConstants.textNote
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: tile.controller.copyAll(tile.seasonIndex, tile.index)
                }
            }
            Rectangle {
                objectName: "downloadAll"
                radius: 8
                height: 38
                width: da.implicitWidth + 24
                color: StyleConstants.orange
                Text {
                    id: da
                    anchors.centerIn: parent
                    text: "دانلود تمامی قسمت ها"
                    color: StyleConstants.dark
                    font: StyleConstants.textNote
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: tile.controller.downloadAll(tile.seasonIndex, tile.index)
                }
            }
        }
    }
}
