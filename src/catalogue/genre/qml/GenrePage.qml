import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Catalogue

// One genre's films or series: genre, sort and IMDb pickers over the poster grid;
// its empty view offers to remove every filter.
Item {
    id: page
    objectName: "genrePage"
    property string genreSlug
    property string genreCategory
    readonly property GenrePageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width

    Rectangle {
        anchors.fill: parent
        color: StyleConstants.dark
    }

    GenrePageController {
        id: pageController
        genre: page.genreSlug
        category: page.genreCategory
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
        objectName: "genreLoading"
        anchors.centerIn: parent
        visible: pageController.loading
    }
    Column {
        objectName: "genreEmpty"
        anchors.centerIn: parent
        visible: pageController.empty
        spacing: 12
        EmptyPlaceholder {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "removeAllFilters"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "حذف تمام فیلتر ها"
            textFormat: Text.PlainText
            color: StyleConstants.orange
            font: StyleConstants.textButtonPrimaryColorYekan
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: pageController.removeAllFilters()
            }
        }
    }

    Flickable {
        id: flick
        objectName: "genreScroll"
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
            width: flick.width
            spacing: 16
            // Room for the bar while the list is at its top.
            Item {
                width: parent.width
                height: 56
            }
            ListingResults {
                width: parent.width
                controller: pageController
                windowWidth: page.windowWidth
            }
        }
    }

    // The top bar stays pinned above the list as it scrolls.
    Rectangle {
        objectName: "genreBar"
        width: parent.width
        height: 56
        visible: flick.visible
        color: StyleConstants.dark
        Text {
            objectName: "genreTitle"
            anchors {
                left: parent.left
                leftMargin: 16
                verticalCenter: parent.verticalCenter
            }
            text: pageController.title
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textButton
        }
        Row {
            anchors {
                right: parent.right
                rightMargin: 16
                verticalCenter: parent.verticalCenter
            }
            spacing: 8
            SheetButton {
                objectName: "genreButton"
                label: "انتخاب ژانر"
                onClicked: pageController.openSheet("genre")
            }
            SheetButton {
                objectName: "sortButton"
                label: "مرتب سازی"
                onClicked: pageController.openSheet("sorder")
            }
            SheetButton {
                objectName: "imdbButton"
                label: "امتیاز IMDB"
                onClicked: pageController.openSheet("imdb")
            }
        }
    }

    ListingSheet {
        controller: pageController
        windowWidth: page.windowWidth
    }
}
