import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

// The catalogue's start screen: the home rows (server-defined or the fixed layout with
// its slider) and the watch history after the first of them.
Item {
    id: page
    objectName: "homePage"

    HomeController {
        id: home
    }

    // Entrance: the hero group, then 550 ms later the section group; both hidden before.
    property real heroOpacity: 0
    property real heroScale: 0.92
    property real heroRise: 0.05
    property real sectionOpacity: 0
    property real sectionRise: 0.08

    ParallelAnimation {
        id: heroIn
        NumberAnimation {
            target: page
            property: "heroOpacity"
            to: 1
            duration: 585
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: page
            property: "heroScale"
            to: 1
            duration: 720
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: page
            property: "heroRise"
            to: 0
            duration: 630
            easing.type: Easing.OutCubic
        }
    }
    ParallelAnimation {
        id: sectionIn
        NumberAnimation {
            target: page
            property: "sectionOpacity"
            to: 1
            duration: 400
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: page
            property: "sectionRise"
            to: 0
            duration: 400
            easing.type: Easing.OutCubic
        }
    }
    Timer {
        id: sectionDelay
        interval: 550
        onTriggered: sectionIn.start()
    }
    function enter() {
        if (home.ready && home.startEntrance()) {
            heroIn.start();
            sectionDelay.start();
        }
    }
    // After the first frame that shows the loaded rows the entrance starts, and the
    // section group, transparent for the entrance's first 550 ms, is made, between
    // frames: that frame carries the hero alone.
    readonly property bool heroDrawn: home.drawn
    onHeroDrawnChanged: if (heroDrawn)
        enter()
    readonly property QtObject shownIn: Window.window
    onShownInChanged: home.watchFrames(shownIn)
    Component.onCompleted: home.watchFrames(shownIn)

    LoadingPlaceholder {
        anchors.centerIn: parent
        visible: home.loading
    }
    EmptyPlaceholder {
        anchors.centerIn: parent
        visible: home.failed
    }

    ListView {
        id: list
        objectName: "homeList"
        anchors.fill: parent
        visible: home.ready
        model: home.sections
        // Once the hero is drawn every section is made (between frames) and kept: the
        // page is a few rows, and scrolling it then makes none. A fixed reach beyond any
        // home's length: one bound to the content's height would loop as sections are made.
        cacheBuffer: page.heroDrawn ? 100000 : 800
        boundsBehavior: Flickable.DragAndOvershootBounds
        bottomMargin: 32
        delegate: Item {
            id: entry
            required property var modelData
            required property int index
            width: list.width
            // Until its content is made a section holds the height it will have, so the
            // list places and keeps the same sections either way.
            height: loader.item ? loader.item.height : expected
            readonly property bool narrow: Responsive.isMobile(page.Window.width)
            readonly property real expected: {
                switch (modelData.kind) {
                case "row":
                    return modelData.shown ? 84 + (modelData.landscape ? 265 : (narrow ? 300 : 340)) : 0;
                case "history":
                    return home.historyCount > 0 ? 284 : 0;
                case "slider":
                    return 448;
                case "updatedSeries":
                    return 349;
                default:
                    return 52 + (narrow ? 300 : 340);
                }
            }
            opacity: modelData.hero ? page.heroOpacity : page.sectionOpacity
            scale: modelData.hero ? page.heroScale : 1
            transform: Translate {
                y: (entry.modelData.hero ? page.heroRise : page.sectionRise) * entry.height
            }
            Loader {
                id: loader
                width: parent.width
                active: entry.modelData.hero || page.heroDrawn
                asynchronous: !entry.modelData.hero
                sourceComponent: {
                    switch (entry.modelData.kind) {
                    case "row":
                        return rowKind;
                    case "history":
                        return historyKind;
                    case "slider":
                        return sliderKind;
                    case "updatedSeries":
                        return updatedKind;
                    default:
                        return newMoviesKind;
                    }
                }
            }
            Component {
                id: rowKind
                HomeWidgetRow {
                    controller: home
                    section: entry.modelData
                    sectionIndex: entry.index
                }
            }
            Component {
                id: historyKind
                SeenRow {
                    controller: home
                }
            }
            Component {
                id: sliderKind
                Column {
                    objectName: "suggestionsSection"
                    width: entry.width
                    Item {
                        width: 1
                        height: 16
                    }
                    RowHeader {
                        objectName: "rowHeader-" + entry.index
                        title: entry.modelData.title
                        onMore: home.more(entry.index)
                    }
                    Item {
                        width: 1
                        height: 16
                    }
                    ImageSliderMobile {
                        objectName: "rowList-" + entry.index
                        controller: home
                        storageKey: entry.modelData.storageKey
                        width: entry.width
                        height: 380
                        cards: entry.modelData.cards
                        onOpen: postID => home.openTitle(postID)
                    }
                }
            }
            Component {
                id: updatedKind
                KivorelUpdatedSeries {
                    controller: home
                    section: entry.modelData
                    sectionIndex: entry.index
                }
            }
            Component {
                id: newMoviesKind
                HomeItemsWidgetBuilder {
                    controller: home
                    section: entry.modelData
                    sectionIndex: entry.index
                }
            }
        }
    }
}
