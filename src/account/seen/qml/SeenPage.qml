import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Data
import Kivorel.Account

// The signed-in user's watch history, a server page at a time, under the shared filters:
// resume a title where it stopped or take it out of the history.
Item {
    id: page
    objectName: "seenPage"
    // The side bar's argument.
    property bool isLoggedIn: false
    readonly property SeenListController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width

    SeenListController {
        id: pageController
        isSignedIn: page.isLoggedIn
    }
    Timer {
        id: openSoon
        interval: 0
        onTriggered: pageController.open()
    }
    Component.onCompleted: openSoon.start()
    onVisibleChanged: if (visible)
        pageController.shownAgain()

    Entrance {
        id: entrance
        controller: pageController
        showing: flick.visible
    }

    LoginPlaceholder {
        objectName: "seenLogin"
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        visible: !page.isLoggedIn
        onLogin: pageController.signIn()
    }
    LoadingPlaceholder {
        objectName: "seenLoading"
        anchors.centerIn: parent
        visible: page.isLoggedIn && pageController.showLoading
    }

    Flickable {
        id: flick
        objectName: "seenScroll"
        anchors.fill: parent
        visible: page.isLoggedIn && !pageController.showLoading
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        opacity: entrance.opacity
        scale: entrance.scale
        transform: Translate {
            y: entrance.rise * flick.height
        }

        Column {
            id: content
            width: flick.width
            // The header: the eye and the title, then the filters.
            Item {
                width: parent.width
                height: 64
                Row {
                    objectName: "seenHeading"
                    anchors {
                        left: parent.left
                        leftMargin: 32
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 8
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/assets/image/tabler-icon-eye.svg"
                        sourceSize: Qt.size(22, 22)
                        layer.enabled: false
                    }
                    Text {
                        objectName: "seenTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "مشاهده ها"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textYekanTitleBoldLight
                    }
                }
            }
            FilterBar {
                objectName: "seenFilters"
                x: 32
                width: parent.width - 64
                filters: pageController.filters
                withSort: true
                windowWidth: page.windowWidth
            }
            Item {
                width: parent.width
                height: pageController.empty ? emptyView.height + 64 : grid.height + 64
                EmptyPlaceholder {
                    id: emptyView
                    objectName: "seenEmpty"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 32
                    visible: pageController.empty
                }
                Grid {
                    id: grid
                    objectName: "seenGrid"
                    visible: !pageController.empty
                    x: 32
                    y: 32
                    width: parent.width - 64
                    columns: Math.max(1, StyleConstants.itemsCount(page.windowWidth, false) - 2)
                    columnSpacing: 48
                    rowSpacing: 48
                    readonly property real cellWidth: (width - columnSpacing * (columns - 1)) / columns
                    Repeater {
                        id: cards
                        model: pageController.cards
                        delegate: HistoryCardView {
                            id: card
                            required property int index
                            required postID
                            required title
                            required release
                            required image
                            required seasonLine
                            required remainingText
                            required ring
                            objectName: "seenCard-" + index
                            width: grid.cellWidth
                            height: 200
                            lifted: pageController.hoveredCard === card.index
                            onHoverChanged: hovered => pageController.hoveredCard = hovered ? card.index : (pageController.hoveredCard === card.index ? -1 : pageController.hoveredCard)
                            onResume: pageController.resume(card.index)
                            onRemove: pageController.deleteItem(card.postID === "" ? "0" : card.postID, card.index)
                        }
                    }
                }
            }
            NumberBar {
                anchors.horizontalCenter: parent.horizontalCenter
                totalPages: pageController.totalPages
                onChosen: pageController.pageChosen()
            }
            Item {
                width: 1
                height: 48
            }
        }
    }

    PickSheet {
        id: sheet
        objectName: "seenSheet"
        items: pageController.filters.sheetItems
        columns: Responsive.isMobile(page.windowWidth) ? 3 : 5
        searchable: false
        onPicked: index => pageController.filters.pickSheet(index)
        onDismissed: pageController.filters.closeSheet()
        property Connections watcher: Connections {
            target: pageController.filters
            function onSheetChanged() {
                if (pageController.filters.sheetOpen && !sheet.opened)
                    sheet.open();
                else if (!pageController.filters.sheetOpen && sheet.visible)
                    sheet.close();
            }
        }
    }
}
