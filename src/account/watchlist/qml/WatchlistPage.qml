import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Data
import Kivorel.Account

// The users' published lists, a page of cards at a time.
Item {
    id: page
    objectName: "watchlistPage"
    // The side bar's argument; the page is the same either way.
    property bool isPublic: true
    readonly property WatchlistPageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width

    WatchlistPageController {
        id: pageController
        onScrollToTop: scrollBack.restart()
    }
    Timer {
        id: openSoon
        interval: 0
        onTriggered: pageController.open()
    }
    Component.onCompleted: openSoon.start()
    // Back on top of the stack: the bar shows this list's page again.
    onVisibleChanged: if (visible)
        pageController.shownAgain()

    Entrance {
        id: entrance
        controller: pageController
        showing: flick.visible
    }

    LoadingPlaceholder {
        objectName: "watchlistLoading"
        anchors.centerIn: parent
        visible: pageController.loading
    }
    EmptyPlaceholder {
        objectName: "watchlistEmpty"
        anchors.centerIn: parent
        visible: pageController.empty
    }

    Flickable {
        id: flick
        objectName: "watchlistScroll"
        anchors.fill: parent
        visible: !pageController.loading && !pageController.empty
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        opacity: entrance.opacity
        scale: entrance.scale
        transform: Translate {
            y: entrance.rise * flick.height
        }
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
            Rectangle {
                width: parent.width
                height: 70
                color: StyleConstants.dark
                Text {
                    objectName: "watchlistTitle"
                    anchors {
                        left: parent.left
                        leftMargin: 16
                        top: parent.top
                        topMargin: 16
                    }
                    text: "لیست تماشا کاربران"
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textButton
                }
            }
            Item {
                width: parent.width
                height: grid.implicitHeight + 16 + 32
                MasonryGrid {
                    id: grid
                    objectName: "watchlistGrid"
                    x: 8
                    y: 16
                    width: parent.width - 16
                    model: pageController.cards
                    columns: StyleConstants.itemsCount(page.windowWidth, true)
                    columnGap: 4
                    rowGap: 16
                    cellHeight: 210 + 50 + 1 + 50
                    delegate: WatchlistItemWidget {
                        property int index: -1
                        property var row
                        objectName: "watchlistCard-" + index
                        record: row
                        outsideSavedLists: true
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
