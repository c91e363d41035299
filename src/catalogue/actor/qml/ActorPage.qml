import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Catalogue
import Kivorel.Data

// A person: the card on the right, the films and series tabs with their sort and
// numbered pages beside it.
Item {
    id: page
    objectName: "actorPage"
    property string slug
    property string role
    readonly property ActorPageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width

    ActorPageController {
        id: pageController
        slug: page.slug
        role: page.role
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
        objectName: "actorLoading"
        anchors.centerIn: parent
        visible: pageController.recordLoading
    }
    EmptyPlaceholder {
        objectName: "actorFailed"
        anchors.centerIn: parent
        visible: pageController.recordFailed
    }

    Item {
        anchors.fill: parent
        anchors.margins: 16
        visible: !pageController.recordLoading && !pageController.recordFailed

        PersonCard {
            id: card
            objectName: "actorCard"
            anchors {
                left: parent.left
                top: parent.top
            }
            name: pageController.name
            image: pageController.image
            hoverable: false
            buttonText: "مشاهده در IMDB"
            buttonEnabled: pageController.imdbAvailable
            onButtonClicked: pageController.openImdb()
        }

        Item {
            id: lists
            anchors {
                left: card.right
                leftMargin: 16
                right: parent.right
                top: parent.top
                bottom: parent.bottom
            }

            Item {
                id: bar
                width: parent.width
                height: 100
                Rectangle {
                    anchors {
                        left: parent.left
                        verticalCenter: parent.verticalCenter
                    }
                    width: countLabel.implicitWidth + 24
                    height: 40
                    radius: 10
                    color: StyleConstants.panelLight
                    Text {
                        id: countLabel
                        objectName: "actorCount"
                        anchors.centerIn: parent
                        text: pageController.countText
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textIranSansDescriptionNormal
                    }
                }
                Row {
                    anchors {
                        right: parent.right
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 12
                    Image {
                        source: "qrc:/assets/image/sort.svg"
                        sourceSize: Qt.size(20, 20)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: "نمایش"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textIranSansDescriptionNormal
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    ChoiceRow {
                        prefix: "actorTab-"
                        anchors.verticalCenter: parent.verticalCenter
                        labels: ["فیلم", "سریال"]
                        current: pageController.tab
                        onPicked: i => pageController.selectTab(i)
                    }
                    SheetButton {
                        objectName: "actorSortButton"
                        label: "مرتب سازی"
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: sortSheet.open()
                    }
                }
            }

            LoadingPlaceholder {
                objectName: "actorListLoading"
                anchors.centerIn: parent
                visible: pageController.listLoading
            }
            EmptyPlaceholder {
                objectName: "actorListEmpty"
                anchors.centerIn: parent
                visible: pageController.listEmpty
            }

            Flickable {
                id: flick
                objectName: "actorScroll"
                anchors {
                    top: bar.bottom
                    left: parent.left
                    right: parent.right
                    bottom: parent.bottom
                }
                visible: !pageController.listLoading && !pageController.listEmpty
                contentHeight: works.implicitHeight + 32
                clip: true
                Column {
                    id: works
                    width: flick.width
                    spacing: 16
                    Grid {
                        id: grid
                        objectName: "actorGrid"
                        width: parent.width
                        columns: StyleConstants.itemsCount(page.windowWidth)
                        columnSpacing: 4
                        rowSpacing: 16
                        readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                        Repeater {
                            model: pageController.tab === 0 ? pageController.films : pageController.series
                            delegate: Loader {
                                required property int index
                                width: grid.cellWidth
                                sourceComponent: pageController.tab === 0 ? filmCard : seriesCard
                                onLoaded: item.item = pageController.itemAt(index)
                            }
                        }
                    }
                    CustomNumberPaginator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        totalPages: pageController.totalPages
                        onPageChanged: p => pageController.loadPage(p)
                    }
                }
            }
        }
    }

    Component {
        id: filmCard
        MiniItemsWidget {
        }
    }
    Component {
        id: seriesCard
        StatusMiniItemsWidget {
        }
    }

    PickSheet {
        id: sortSheet
        objectName: "actorSortSheet"
        items: pageController.sortOptions
        columns: 3
        searchable: false
        onPicked: index => {
            pageController.pickSort(index);
            sortSheet.close();
        }
    }
}
