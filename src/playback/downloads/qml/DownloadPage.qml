import QtQuick
import Kivorel.Core
import Kivorel.Playback

// The title page's download-links box.
Item {
    id: box
    objectName: "downloadPage"
    property string imageUrl
    property string postID
    property real windowWidth: Window.window ? Window.window.width : 1280
    width: windowWidth / 1.2
    implicitHeight: content.implicitHeight + 32

    DownloadPageController {
        id: boxController
        postID: box.postID
        imageUrl: box.imageUrl
    }
    // The first load, once per box.
    Timer {
        interval: 0
        running: true
        onTriggered: boxController.open()
    }

    LoadingPlaceholder {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: boxController.state === DownloadPageController.Loading
    }
    EmptyPlaceholder {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: boxController.state === DownloadPageController.Empty
    }

    Column {
        id: content
        width: parent.width
        spacing: 16
        visible: boxController.state === DownloadPageController.Ready

        // Films: one group per version.
        Repeater {
            model: boxController.isSeries ? [] : boxController.movieGroups
            delegate: Column {
                id: group
                required property var modelData
                property bool open: false
                width: content.width
                spacing: 10
                Rectangle {
                    id: groupHeader
                    objectName: "movieGroup_" + group.modelData.kind
                    width: parent.width
                    height: 56
                    radius: 12
                    color: StyleConstants.panel
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Image {
                            objectName: "groupIcon"
                            width: 22
                            height: 22
                            anchors.verticalCenter: parent.verticalCenter
                            source: group.modelData.kind === "subtitle" ? "qrc:/assets/image/import.svg" : "qrc:/assets/image/microphone.svg"
                        }
                        Text {
                            objectName: "groupName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: group.modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textCardHeading
                        }
                        Rectangle {
                            objectName: "groupBadge"
                            anchors.verticalCenter: parent.verticalCenter
                            radius: 8
                            height: 26
                            width: badgeText.implicitWidth + 16
                            color: StyleConstants.alpha(group.modelData.color, 0.15)
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: group.modelData.badge
                                textFormat: Text.PlainText
                                color: group.modelData.color
                                font: StyleConstants.textYekanSmall
                            }
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: groupHeader.width / 3
                            height: 1
                            color: StyleConstants.divider
                        }
                    }
                    Image {
                        objectName: "groupToggle"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 35
                        height: 35
                        source: group.open ? "qrc:/assets/image/minus.svg" : "qrc:/assets/image/download-plus.svg"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: group.open = !group.open
                    }
                }
                Repeater {
                    model: group.open ? group.modelData.cards : []
                    delegate: MovieCard {
                        width: group.width
                        groupColor: group.modelData.color
                        dubbed: group.modelData.kind === "dubbed"
                        onLaunch: url => boxController.launchUrl(url, true, true)
                        onCopy: url => boxController.copyUrl(url)
                    }
                }
            }
        }

        // Series: one panel per season.
        Repeater {
            model: boxController.isSeries ? boxController.seasons : []
            delegate: Column {
                id: season
                required property var modelData
                required property int index
                property bool open: boxController.seasonOpen(index)
                width: content.width
                spacing: 8
                Rectangle {
                    objectName: "season_" + season.index
                    width: parent.width
                    height: 56
                    radius: 12
                    color: season.open ? Qt.darker(StyleConstants.panel, 1.4) : StyleConstants.panel
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Rectangle {
                            objectName: "seasonChip"
                            radius: 14
                            height: 30
                            width: seasonTitle.implicitWidth + 20
                            color: StyleConstants.panelLight
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                id: seasonTitle
                                anchors.centerIn: parent
                                text: season.modelData.title
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanDescriptionBold
                            }
                        }
                        Rectangle {
                            visible: season.modelData.text !== ""
                            width: 1
                            height: 20
                            color: StyleConstants.divider
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            visible: season.modelData.text !== ""
                            text: season.modelData.text
                            color: StyleConstants.hint
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            font: StyleConstants.textNote
                        }
                    }
                    Image {
                        objectName: "seasonToggle"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        rotation: season.open ? 180 : 0
                        source: "qrc:/assets/image/open.svg"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            season.open = !season.open;
                            boxController.setSeasonOpen(season.index, season.open);
                        }
                    }
                }
                Repeater {
                    model: season.open ? season.modelData.groups : []
                    delegate: EpisodeGroup {
                        width: season.width
                        seasonIndex: season.index
                        controller: boxController
                        columns: StyleConstants.itemsCount(box.windowWidth, false)
                    }
                }
            }
        }
    }
}
