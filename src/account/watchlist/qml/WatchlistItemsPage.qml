import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Account

// The titles of one list, 20 a page, under its title and the save toggle.
Item {
    id: page
    objectName: "watchlistItemsPage"
    property string listId
    property string title
    property bool outsideSavedLists: true
    readonly property WatchlistItemsController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width

    WatchlistItemsController {
        id: pageController
        listId: page.listId
        title: page.title
        outsideSavedLists: page.outsideSavedLists
        onScrollToTop: scrollBack.restart()
    }
    Timer {
        id: openSoon
        interval: 0
        onTriggered: pageController.open()
    }
    Component.onCompleted: openSoon.start()
    onVisibleChanged: if (visible)
        pageController.shownAgain()

    Rectangle {
        id: header
        width: parent.width
        height: 56
        color: StyleConstants.titleBar
        Text {
            objectName: "watchlistItemsHeading"
            anchors {
                left: parent.left
                leftMargin: 16
                verticalCenter: parent.verticalCenter
            }
            width: Math.min(implicitWidth, parent.width - 100)
            text: pageController.heading
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font: StyleConstants.textButton
        }
        Rectangle {
            id: toggle
            objectName: "watchlistSaveToggle"
            readonly property bool saved: pageController.saved
            visible: pageController.toggleShown
            anchors {
                right: parent.right
                rightMargin: 16
                verticalCenter: parent.verticalCenter
            }
            width: 36
            height: 36
            radius: 8
            color: StyleConstants.dark
            EvaIcon {
                objectName: "watchlistSaveIcon"
                anchors.centerIn: parent
                name: toggle.saved ? "bookmark" : "bookmark-outline"
                size: 20
                color: toggle.saved ? StyleConstants.orange : "white"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: pageController.toggleSave()
            }
        }
    }

    Item {
        anchors {
            top: header.bottom
            right: parent.right
            left: parent.left
            bottom: parent.bottom
        }
        LoadingPlaceholder {
            objectName: "watchlistItemsLoading"
            anchors.centerIn: parent
            visible: pageController.loading
        }
        EmptyPlaceholder {
            objectName: "watchlistItemsEmpty"
            anchors.centerIn: parent
            visible: pageController.empty
        }
        Flickable {
            id: flick
            objectName: "watchlistItemsScroll"
            anchors.fill: parent
            visible: !pageController.loading && !pageController.empty
            contentHeight: content.height
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true
            NumberAnimation on contentY  {
                id: scrollBack
                running: false
                to: 0
                duration: 300
                easing.type: Easing.InOutQuad
            }
            Column {
                id: content
                width: flick.width
                Item {
                    width: parent.width
                    height: grid.implicitHeight + 16 + 32
                    MasonryGrid {
                        id: grid
                        objectName: "watchlistItemsGrid"
                        x: 8
                        y: 16
                        width: parent.width - 16
                        model: pageController.items
                        columns: StyleConstants.itemsCount(page.windowWidth, true)
                        columnGap: 4
                        rowGap: 16
                        cellHeight: 330
                        delegate: PosterCell {
                            property int index: -1
                            objectName: "watchlistItem-" + index
                            record: index >= 0 ? pageController.itemAt(index) : undefined
                        }
                    }
                }
                Item {
                    width: 1
                    height: 16
                }
                NumberBar {
                    anchors.horizontalCenter: parent.horizontalCenter
                    totalPages: pageController.totalPages
                    onChosen: pageController.pageChosen()
                }
                Item {
                    width: 1
                    height: 16
                }
            }
        }
    }
}
