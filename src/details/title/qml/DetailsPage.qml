import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Data
import Kivorel.Details

// The title page of the shell's stack: a header with the heading, ratings, actions and
// poster over a menu of seven sections. All logic is DetailsPageController's.
Item {
    id: page
    objectName: "detailsPage"
    property string postID
    property bool isLoggedIn: false
    readonly property DetailsPageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property real windowHeight: Window.height > 0 ? Window.height : height
    readonly property real headerHeight: windowHeight / 1.3

    DetailsPageController {
        id: pageController
        postID: page.postID
        isLoggedIn: page.isLoggedIn
        onSectionChosen: {
            sectionAnimation.restart();
            scrollToHeader.restart();
        }
    }
    Component.onCompleted: pageController.open()

    Rectangle {
        anchors.fill: parent
        color: StyleConstants.dark
    }

    LoadingPlaceholder {
        objectName: "detailsLoading"
        anchors.centerIn: parent
        visible: pageController.loading
    }
    EmptyPlaceholder {
        objectName: "detailsEmpty"
        anchors.centerIn: parent
        visible: pageController.failed
    }

    // The entrance: once per page, when the record first shows.
    property real heroProgress: 0
    property real contentProgress: 0
    property real menuProgress: 0
    property real sectionProgress: 1
    readonly property bool shown: pageController.ready
    // Deferred by the page's own timer, not Qt.callLater: a queued call outlives a page
    // closed in the same turn and then runs against its dead context.
    onShownChanged: if (shown)
        enterSoon.restart()
    Timer {
        id: enterSoon
        interval: 0
        onTriggered: page.startEntrance()
    }
    function startEntrance() {
        if (!pageController.startEntrance())
            return;
        page.sectionProgress = 0;
        heroRun.start();
        contentDelay.start();
        menuDelay.start();
    }
    NumberAnimation {
        id: heroRun
        target: page
        property: "heroProgress"
        from: 0
        to: 1
        duration: 900
    }
    Timer {
        id: contentDelay
        interval: 250
        onTriggered: contentRun.start()
    }
    NumberAnimation {
        id: contentRun
        target: page
        property: "contentProgress"
        from: 0
        to: 1
        duration: 700
        easing.type: Easing.OutQuad
    }
    Timer {
        id: menuDelay
        interval: 550
        onTriggered: {
            menuRun.start();
            sectionAnimation.restart();
        }
    }
    NumberAnimation {
        id: menuRun
        target: page
        property: "menuProgress"
        from: 0
        to: 1
        duration: 500
        easing.type: Easing.OutBack
    }
    NumberAnimation {
        id: sectionAnimation
        target: page
        property: "sectionProgress"
        from: 0
        to: 1
        duration: 400
        easing.type: Easing.OutQuad
    }

    Flickable {
        id: flick
        objectName: "detailsScroll"
        anchors.fill: parent
        visible: pageController.ready
        contentHeight: body.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        NumberAnimation {
            id: scrollToHeader
            target: flick
            property: "contentY"
            to: Math.max(0, Math.min(page.headerHeight, flick.contentHeight - flick.height))
            duration: 300
            easing.type: Easing.OutQuad
        }

        Column {
            id: body
            width: flick.width

            DetailsHeader {
                width: parent.width
                height: page.headerHeight
                controller: pageController
                heroProgress: page.heroProgress
                contentProgress: page.contentProgress
            }

            // The accent line and the menu.
            Rectangle {
                width: parent.width
                height: 2
                color: StyleConstants.orange
                opacity: Math.min(1, page.menuProgress)
            }
            Rectangle {
                id: menuBar
                objectName: "detailsMenu"
                width: parent.width - 32
                x: 16
                height: 72
                radius: 16
                color: StyleConstants.panel
                opacity: page.contentProgress
                scale: 0.8 + 0.2 * page.menuProgress
                Row {
                    id: menuRow
                    anchors.centerIn: parent
                    spacing: Math.max(8, (menuBar.width - menuRow.childrenWidth) / Math.max(1, pageController.menu.length + 1))
                    property real childrenWidth: {
                        let w = 0;
                        for (let i = 0; i < children.length; ++i)
                            w += children[i].width;
                        return w;
                    }
                    Repeater {
                        model: pageController.menu
                        delegate: MenuBoxItem {
                            required property var modelData
                            objectName: "menuItem_" + modelData.section
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            label: modelData.label
                            icon: modelData.icon
                            position: modelData.position
                            badge: modelData.badge === undefined ? "" : modelData.badge
                            hasBadge: modelData.badge !== undefined
                            chosen: pageController.selectedSection === modelData.section
                            onClicked: pageController.selectSection(modelData.section)
                        }
                    }
                }
            }

            // The chosen section.
            Item {
                id: section
                width: parent.width
                height: sectionLoader.height + 32
                opacity: page.sectionProgress
                transform: Translate {
                    y: (1 - page.sectionProgress) * 0.08 * section.height
                }
                Loader {
                    id: sectionLoader
                    objectName: "detailsSection"
                    y: 16
                    width: parent.width
                    sourceComponent: [suggestionsSection, downloadSection, informationSection, collectionSection, listsSection, commentsSection, faqSection][pageController.selectedSection]
                }
            }

            // Room to scroll the header out of view under a short section.
            Item {
                width: 1
                height: page.headerHeight
            }
        }
    }

    Component {
        id: suggestionsSection
        CardRow {
            objectName: "suggestionsRow"
            height: 380
            cards: pageController.suggestions
        }
    }
    Component {
        id: collectionSection
        CardRow {
            objectName: "collectionRow"
            height: 340
            cards: pageController.collection
        }
    }
    Component {
        id: informationSection
        InformationPage {
            objectName: "informationPage"
            controller: pageController
            windowWidth: page.windowWidth
        }
    }
    Component {
        id: listsSection
        // The loader sizes its item to the page's width: the grid keeps the margins inside it.
        Item {
            height: listsGrid.height
            Grid {
                id: listsGrid
                objectName: "listsGrid"
                x: 16
                width: parent.width - 32
                columns: StyleConstants.itemsCount(page.windowWidth, true)
                rowSpacing: 16
                columnSpacing: 4
                readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                Repeater {
                    model: pageController.lists
                    delegate: WatchlistItemWidget {
                        required property var modelData
                        required property int index
                        objectName: "listCard_" + index
                        width: listsGrid.cellWidth
                        record: modelData
                        outsideSavedLists: true
                    }
                }
            }
        }
    }
    Component {
        id: downloadSection
        // The download-links box belongs to the downloads library; it is opened by its name.
        Loader {
            objectName: "downloadBox"
            Component.onCompleted: {
                const box = Pages.page("DownloadPage", {
                        "imageUrl": pageController.record && pageController.record.image ? pageController.record.image : "",
                        "postID": pageController.postID
                    });
                if (box.url)
                    setSource(box.url, box.properties);
            }
        }
    }
    Component {
        id: commentsSection
        CommentsPage {
            embedded: true
            width: page.width
            height: implicitHeight
            postID: page.postID
            isLoggedIn: page.isLoggedIn
        }
    }
    Component {
        id: faqSection
        FaqPage {
            controller: pageController
        }
    }

    // While the comments show: the floating button that writes a comment on the title.
    Rectangle {
        objectName: "sendCommentButton"
        visible: pageController.ready && pageController.selectedSection === 5
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 24
        z: 10
        width: fabRow.implicitWidth + 36
        height: 52
        radius: 16
        color: StyleConstants.orange
        Row {
            id: fabRow
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                sourceSize: Qt.size(44, 44)
                source: "qrc:/assets/image/single_23.svg"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "ارسال دیدگاه"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textCardHeading
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: pageController._buildSendCommentModal()
        }
    }
    CommentSheet {
        parent: OverlayLayer.item ? OverlayLayer.item : (page.Window.window ? page.Window.window.contentItem : page)
        z: 1001
        composer: pageController.composer
    }

    // The choosers lie above the whole window, under its message bars.
    SeasonChooser {
        parent: OverlayLayer.item ? OverlayLayer.item : (page.Window.window ? page.Window.window.contentItem : page)
        anchors.fill: parent
        z: 1000
        controller: pageController
    }
}
