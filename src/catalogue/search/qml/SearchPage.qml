import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Catalogue
import Kivorel.Data

// The search page of the shell's stack: a title, the filter bar, the poster grid
// and the numbered pages; the loading or empty placeholder alone while it has
// nothing to show.
Item {
    id: page
    objectName: "searchPage"
    property string text
    readonly property SearchPageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width

    component Divider: Rectangle {
        width: 1
        height: 36
        color: StyleConstants.outline
        anchors.verticalCenter: parent.verticalCenter
    }

    SearchPageController {
        id: pageController
        text: page.text
        onScrollToTop: scrollBack.restart()
    }
    // The first load starts from the page's own timer: a callback queued with
    // Qt.callLater could run after a page closed in the same turn.
    Timer {
        id: openSoon
        interval: 0
        onTriggered: pageController.open()
    }
    Component.onCompleted: openSoon.start()

    LoadingPlaceholder {
        objectName: "searchLoading"
        anchors.centerIn: parent
        visible: pageController.loading
    }
    EmptyPlaceholder {
        objectName: "searchEmpty"
        anchors.centerIn: parent
        visible: pageController.empty
    }

    Flickable {
        id: flick
        objectName: "searchScroll"
        anchors.fill: parent
        visible: !pageController.loading && !pageController.empty
        contentHeight: content.implicitHeight + 32
        clip: true

        NumberAnimation {
            id: scrollBack
            target: flick
            property: "contentY"
            to: 0
            duration: 300
            easing.type: Easing.InOutQuad
        }

        Column {
            id: content
            x: 16
            width: flick.width - 32
            spacing: 16

            Item {
                width: parent.width
                height: 90
                Text {
                    objectName: "searchTitle"
                    anchors {
                        left: parent.left
                        verticalCenter: parent.verticalCenter
                    }
                    text: pageController.title
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textSubtitle
                }
            }

            // The filter bar.
            Rectangle {
                width: parent.width
                height: bar.implicitHeight + 24
                radius: 16
                color: StyleConstants.panelLight

                Row {
                    id: bar
                    anchors {
                        left: parent.left
                        leftMargin: 12
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 14
                    // Switches beside their labels on a wide window, as long as the whole bar
                    // then still fits (an open side bar narrows it); else under them.
                    readonly property real besideWidth: types.width + genreButton.width + advancedButton.width + searchButton.width + 4 + 10 * spacing + dubbing.besideWidth + subtitle.besideWidth + online.besideWidth
                    readonly property bool wide: page.windowWidth > 1350 && besideWidth <= parent.width - 24

                    Row {
                        id: types
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Repeater {
                            model: ["همه", "فیلم", "سریال"]
                            delegate: Rectangle {
                                required property string modelData
                                required property int index
                                objectName: "typeItem-" + index
                                width: typeText.implicitWidth + 24
                                height: 36
                                radius: 10
                                color: pageController.typeIndex === index ? StyleConstants.orange : "transparent"
                                Text {
                                    id: typeText
                                    anchors.centerIn: parent
                                    text: modelData
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font: StyleConstants.textYekanDescriptionBold
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: pageController.pickType(index)
                                }
                            }
                        }
                    }
                    Divider {
                    }
                    Rectangle {
                        id: genreButton
                        objectName: "genreButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: genreRow.implicitWidth + 24
                        height: 36
                        radius: 10
                        color: StyleConstants.panel
                        Row {
                            id: genreRow
                            anchors.centerIn: parent
                            spacing: 6
                            Image {
                                source: "qrc:/assets/image/arrow_down_list.svg"
                                sourceSize: Qt.size(18, 18)
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                objectName: "genreButtonText"
                                text: pageController.genreText
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textIranSansDescriptionNormal
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: pageController.openGenreSheet()
                        }
                    }
                    Divider {
                    }
                    FilterSwitch {
                        id: dubbing
                        objectName: "switch-dubbing"
                        anchors.verticalCenter: parent.verticalCenter
                        beside: bar.wide
                        label: "دوبله فارسی"
                        checked: pageController.dubbing
                        onToggled: pageController.toggle("dubbing")
                    }
                    Divider {
                    }
                    FilterSwitch {
                        id: subtitle
                        objectName: "switch-subtitle"
                        anchors.verticalCenter: parent.verticalCenter
                        beside: bar.wide
                        label: "زیرنویس چسبیده"
                        checked: pageController.subtitle
                        onToggled: pageController.toggle("subtitle")
                    }
                    Divider {
                    }
                    FilterSwitch {
                        id: online
                        objectName: "switch-online"
                        anchors.verticalCenter: parent.verticalCenter
                        beside: bar.wide
                        label: "پخش آنلاین"
                        checked: pageController.online
                        onToggled: pageController.toggle("online")
                    }
                    Rectangle {
                        id: advancedButton
                        objectName: "advancedFiltersButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: advRow.implicitWidth + 24
                        height: 36
                        radius: 10
                        color: StyleConstants.panel
                        Row {
                            id: advRow
                            anchors.centerIn: parent
                            spacing: 6
                            Image {
                                source: "qrc:/assets/image/filters.svg"
                                sourceSize: Qt.size(18, 18)
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                text: "فیلتر های پیشرفته"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textIranSansDescriptionNormal
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: pageController.showFiltersScreen(page)
                        }
                    }
                    Rectangle {
                        id: searchButton
                        objectName: "searchButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 95
                        height: 36
                        radius: 10
                        color: StyleConstants.orange
                        Text {
                            anchors.centerIn: parent
                            text: "جستجو"
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textYekanDescriptionBold
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: pageController.onReturnFromSearchOptions(true)
                        }
                    }
                }
            }

            Grid {
                id: grid
                objectName: "resultsGrid"
                width: parent.width
                columns: StyleConstants.itemsCount(page.windowWidth, true)
                columnSpacing: 4
                rowSpacing: 24
                readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                Repeater {
                    id: cards
                    model: pageController.results
                    // The film card (MiniItemsWidget) or the series card (StatusMiniItemsWidget) as the
                    // one body they share: a new page changes the rows in place and each card reads its
                    // row again, whatever kind it turns into.
                    delegate: PosterCardBody {
                        required property int index
                        objectName: "resultCard-" + index
                        required property string type
                        width: grid.cellWidth
                        filmCard: type === "Movies"
                        item: pageController.itemAt(index)
                    }
                }
                // One watcher for the grid: a changed row reaches its own card only.
                Connections {
                    target: pageController.results
                    function onDataChanged(from, to) {
                        for (let i = from.row; i <= to.row; ++i) {
                            const card = cards.itemAt(i);
                            if (card)
                                card.item = pageController.itemAt(i);
                        }
                    }
                }
            }

            CustomNumberPaginator {
                anchors.horizontalCenter: parent.horizontalCenter
                totalPages: pageController.totalPages
                onPageChanged: pageController.onReturnFromSearchOptions(false)
            }
        }
    }

    PickSheet {
        id: genreSheet
        objectName: "genreSheet"
        items: pageController.genreOptions
        columns: Responsive.isMobile(page.windowWidth) ? 3 : 5
        searchable: false
        onPicked: index => pageController.pickGenre(index)
        onDismissed: pageController.closeGenreSheet()
    }
    Connections {
        target: pageController
        function onGenreSheetChanged() {
            if (pageController.genreSheetOpen && !genreSheet.opened)
                genreSheet.open();
            else if (!pageController.genreSheetOpen && genreSheet.visible)
                genreSheet.close();
        }
    }
}
