import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Data
import Kivorel.Account

// The titles the user keeps to watch later, a server page at a time: server filters,
// local type chips and sort, deletes, and the view of the lists the user saved.
Item {
    id: page
    objectName: "wishlistPage"
    // The side bar's argument.
    property bool isLoggedIn: false
    readonly property WishlistController controller: pageController
    readonly property WatchlistPageController savedLists: pageController.savedLists
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property bool listsShown: pageController.typeIndex === 3

    WishlistController {
        id: pageController
        isSignedIn: page.isLoggedIn
        onScrollToTop: wishScrollBack.restart()
    }
    Connections {
        target: page.savedLists
        function onScrollToTop() {
            listsScrollBack.restart();
        }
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
        showing: wishFlick.visible || listsFlick.visible
    }

    // The type chips: the first three narrow the page, the last shows the saved lists.
    component TypeChips: Row {
        id: chips
        required property var controller
        spacing: 4
        height: 36
        Repeater {
            model: chips.controller.types
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "typeChip-" + index
                width: chipText.implicitWidth + 24
                height: 36
                radius: 10
                color: chips.controller.typeIndex === index ? StyleConstants.orange : "transparent"
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textBadge
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: chips.controller.chooseType(index)
                }
            }
        }
    }
    component SortButton: Rectangle {
        id: sortButton
        signal chosen
        objectName: "wishlistSortButton"
        width: sortText.implicitWidth + 28
        height: 36
        radius: 10
        color: "transparent"
        border.color: StyleConstants.alpha("white", 0.3)
        border.width: 0.7
        Text {
            id: sortText
            anchors.centerIn: parent
            text: "مرتب سازی"
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanSmall
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: sortButton.chosen()
        }
    }
    component CountBox: Rectangle {
        id: countBox
        property string value
        width: countRow.implicitWidth + 24
        height: 36
        radius: 10
        color: StyleConstants.panel
        Row {
            id: countRow
            anchors.centerIn: parent
            Text {
                objectName: "countLabel"
                text: "تعداد آیتم: "
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanSmall
            }
            Text {
                objectName: "countValue"
                text: countBox.value
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textKivorelSliderRate
            }
        }
    }

    LoginPlaceholder {
        objectName: "wishlistLogin"
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        visible: !page.isLoggedIn
        onLogin: pageController.signIn()
    }
    LoadingPlaceholder {
        objectName: "wishlistLoading"
        anchors.centerIn: parent
        visible: page.isLoggedIn && (page.listsShown ? page.savedLists.loading : pageController.loading)
    }

    // The wishlist.
    Flickable {
        id: wishFlick
        objectName: "wishlistScroll"
        anchors.fill: parent
        visible: page.isLoggedIn && !page.listsShown && !pageController.loading
        contentHeight: wishContent.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        opacity: entrance.opacity
        scale: entrance.scale
        transform: Translate {
            y: entrance.rise * wishFlick.height
        }
        NumberAnimation on contentY  {
            id: wishScrollBack
            running: false
            to: 0
            duration: 300
            easing.type: Easing.InOutQuad
        }

        Column {
            id: wishContent
            width: wishFlick.width
            Item {
                width: parent.width
                height: 64
                Row {
                    anchors {
                        left: parent.left
                        leftMargin: 32
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 12
                    Row {
                        objectName: "wishlistTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            source: "qrc:/assets/image/sort.svg"
                            sourceSize: Qt.size(20, 20)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "نمایش"
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textNote
                        }
                    }
                    SortButton {
                        anchors.verticalCenter: parent.verticalCenter
                        onChosen: pageController.filters.openSheet("sorder")
                    }
                    TypeChips {
                        anchors.verticalCenter: parent.verticalCenter
                        controller: pageController
                    }
                }
                CountBox {
                    objectName: "wishlistCount"
                    anchors {
                        right: parent.right
                        rightMargin: 32
                        verticalCenter: parent.verticalCenter
                    }
                    value: pageController.count
                }
            }
            FilterBar {
                objectName: "wishlistFilters"
                x: 32
                width: parent.width - 64
                filters: pageController.filters
                windowWidth: page.windowWidth
            }
            Item {
                width: parent.width
                height: pageController.emptyPage ? emptyView.height + 64 : wishGrid.height + 64
                EmptyPlaceholder {
                    id: emptyView
                    objectName: "wishlistEmpty"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 32
                    visible: pageController.emptyPage
                }
                Grid {
                    id: wishGrid
                    objectName: "wishlistGrid"
                    visible: !pageController.emptyPage
                    x: 32
                    y: 32
                    width: parent.width - 64
                    columns: Math.max(1, StyleConstants.itemsCount(page.windowWidth, true))
                    columnSpacing: 8
                    rowSpacing: 24
                    readonly property real cellWidth: (width - columnSpacing * (columns - 1)) / columns
                    Repeater {
                        model: pageController.cards
                        delegate: WishlistCardCell {
                            required property int index
                            required property string postID
                            objectName: "wishlistCard-" + index
                            width: wishGrid.cellWidth
                            height: implicitHeight
                            record: pageController.cardAt(index)
                            onRemove: pageController.deleteItem(postID)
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

    // The lists the user saved.
    Flickable {
        id: listsFlick
        objectName: "savedListsScroll"
        anchors.fill: parent
        visible: page.isLoggedIn && page.listsShown && !page.savedLists.loading
        contentHeight: listsContent.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        opacity: entrance.opacity
        scale: entrance.scale
        transform: Translate {
            y: entrance.rise * listsFlick.height
        }
        NumberAnimation on contentY  {
            id: listsScrollBack
            running: false
            to: 0
            duration: 300
            easing.type: Easing.InOutQuad
        }

        Column {
            id: listsContent
            width: listsFlick.width
            Item {
                width: parent.width
                height: 56
                Row {
                    anchors {
                        left: parent.left
                        leftMargin: 32
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 12
                    SortButton {
                        anchors.verticalCenter: parent.verticalCenter
                        onChosen: pageController.filters.openSheet("sorder")
                    }
                    TypeChips {
                        anchors.verticalCenter: parent.verticalCenter
                        controller: pageController
                    }
                }
                CountBox {
                    objectName: "savedListsCount"
                    anchors {
                        right: parent.right
                        rightMargin: 32
                        verticalCenter: parent.verticalCenter
                    }
                    visible: listsGrid.count > 0
                    value: String(listsGrid.count)
                }
            }
            Item {
                width: parent.width
                height: listsGrid.implicitHeight + 48
                MasonryGrid {
                    id: listsGrid
                    objectName: "savedListsGrid"
                    x: 32
                    y: 16
                    width: parent.width - 64
                    model: page.savedLists.cards
                    columns: StyleConstants.itemsCount(page.windowWidth, true)
                    columnGap: 4
                    rowGap: 16
                    cellHeight: 210 + 50 + 1 + 50
                    delegate: WatchlistItemWidget {
                        property int index: -1
                        property var row
                        objectName: "savedListCard-" + index
                        record: row
                        outsideSavedLists: false
                    }
                }
            }
            NumberBar {
                anchors.horizontalCenter: parent.horizontalCenter
                totalPages: page.savedLists.totalPages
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
        objectName: "wishlistSheet"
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
