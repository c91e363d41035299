import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Catalogue

// The archive: nine preset tabs over one list, with the sort, genre and IMDb pickers.
Item {
    id: page
    objectName: "archivePage"
    readonly property ArchivePageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property bool entered: entrance.entered

    ArchivePageController {
        id: pageController
        onScrollToTop: flick.contentY = 0
    }
    // The first load starts from the page's own timer: a callback queued with
    // Qt.callLater could run after a page closed in the same turn.
    Timer {
        id: openSoon
        interval: 0
        onTriggered: pageController.open()
    }
    Component.onCompleted: openSoon.start()

    EntranceMotion {
        id: entrance
        controller: pageController
        showing: tabView.visible
    }

    Flickable {
        id: tabBar
        objectName: "archiveTabs"
        anchors {
            top: parent.top
            left: parent.left
            right: parent.right
        }
        height: 52
        contentWidth: Math.max(width, tabRow.implicitWidth)
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: tabRow
            anchors.horizontalCenter: parent.horizontalCenter
            height: parent.height
            Repeater {
                model: pageController.tabs
                delegate: Item {
                    required property string modelData
                    required property int index
                    objectName: "archiveTab-" + index
                    width: tabText.implicitWidth + 38.4
                    height: tabRow.height
                    Text {
                        id: tabText
                        anchors.centerIn: parent
                        text: modelData
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textYekanNormalLight
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 3
                        color: StyleConstants.orange
                        visible: pageController.currentTab === index
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: pageController.selectTab(index)
                    }
                }
            }
        }
    }
    Rectangle {
        id: rule
        anchors {
            top: tabBar.bottom
            topMargin: 2
            left: parent.left
            right: parent.right
        }
        height: 1
        color: StyleConstants.alpha("white", 0.7)
    }

    Item {
        anchors {
            top: rule.bottom
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }

        LoadingPlaceholder {
            objectName: "archiveLoading"
            anchors.centerIn: parent
            visible: pageController.loading
        }
        EmptyPlaceholder {
            objectName: "archiveEmpty"
            anchors.centerIn: parent
            visible: pageController.empty
        }
        // A click on the empty view reloads page 1 with the same filters.
        MouseArea {
            anchors.fill: parent
            visible: pageController.empty
            onClicked: pageController.onReturnFromSearchOptions(true)
        }

        Column {
            id: tabView
            objectName: "archiveTabView"
            anchors.fill: parent
            visible: !pageController.loading && !pageController.empty
            opacity: entrance.opacity
            scale: entrance.scale
            transform: Translate {
                y: entrance.rise * tabView.height
            }
            Rectangle {
                width: parent.width
                height: 48
                color: StyleConstants.titleBar
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: [["sorder", "مرتب سازی"], ["genre", "ژانر"], ["imdb", "امتیاز IMDB"]]
                        delegate: Item {
                            required property var modelData
                            objectName: "archiveFilter-" + modelData[0]
                            width: parent.width / 3
                            height: parent.height
                            Row {
                                anchors.centerIn: parent
                                spacing: 6
                                Image {
                                    source: "qrc:/assets/image/arrow_down_list.svg"
                                    sourceSize: Qt.size(15, 15)
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    text: modelData[1]
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font: StyleConstants.textYekanDescription
                                }
                            }
                            Rectangle {
                                anchors.right: parent.right
                                width: 0.7
                                height: parent.height
                                color: StyleConstants.alpha("white", 0.3)
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: pageController.openSheet(modelData[0])
                            }
                        }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 0.7
                    color: StyleConstants.alpha("white", 0.3)
                }
            }
            Flickable {
                id: flick
                objectName: "archiveScroll"
                width: parent.width
                height: parent.height - 48
                contentHeight: results.implicitHeight + 32
                clip: true
                ListingResults {
                    id: results
                    y: 16
                    width: flick.width
                    controller: pageController
                    windowWidth: page.windowWidth
                }
            }
        }
    }

    ListingSheet {
        controller: pageController
        windowWidth: page.windowWidth
    }
}
