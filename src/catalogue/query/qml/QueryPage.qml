import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Catalogue

// A preset list under its title: sort, genre and IMDb pickers, the year fields and
// two switches over the poster grid; the loading or empty placeholder alone while
// it has nothing to show.
Item {
    id: page
    objectName: "queryPage"
    property string title
    readonly property QueryPageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property bool entered: entrance.entered

    QueryPageController {
        id: pageController
        title: page.title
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

    EntranceMotion {
        id: entrance
        controller: pageController
        showing: view.visible
    }

    LoadingPlaceholder {
        objectName: "queryLoading"
        anchors.centerIn: parent
        visible: pageController.loading
    }
    EmptyPlaceholder {
        id: emptyView
        objectName: "queryEmpty"
        anchors.centerIn: parent
        visible: pageController.empty
    }
    // A click anywhere on the empty view reloads page 1.
    MouseArea {
        anchors.fill: parent
        visible: pageController.empty
        onClicked: pageController.onReturnFromSearchOptions(true)
    }

    component YearField: TextField {
        width: 72
        height: 40
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]{0,4}/
        }
        color: "white"
        placeholderTextColor: StyleConstants.hint
        font: StyleConstants.textYekanDescription
        horizontalAlignment: TextInput.AlignHCenter
        background: Rectangle {
            color: StyleConstants.panelLight
            radius: 8
            border.color: StyleConstants.outline
        }
    }

    // The scroll view: the list moves under its top bar, which stays pinned above it.
    Item {
        id: view
        objectName: "queryView"
        anchors.fill: parent
        visible: !pageController.loading && !pageController.empty
        opacity: entrance.opacity
        scale: entrance.scale
        transform: Translate {
            y: entrance.rise * view.height
        }

        Flickable {
            id: flick
            objectName: "queryScroll"
            anchors.fill: parent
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

        Rectangle {
            objectName: "queryBar"
            width: parent.width
            height: 56
            color: StyleConstants.dark
            Text {
                objectName: "queryTitle"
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
                    objectName: "sortButton"
                    label: "مرتب سازی"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: pageController.openSheet("sorder")
                }
                SheetButton {
                    objectName: "genreButton"
                    label: "انتخاب ژانر"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: pageController.openSheet("genre")
                }
                SheetButton {
                    objectName: "imdbButton"
                    label: "امتیاز IMDB"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: pageController.openSheet("imdb")
                }
                YearField {
                    objectName: "yearMin"
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "از سال"
                    text: pageController.yearMin
                    onTextEdited: pageController.setYearMin(text)
                    onAccepted: pageController.onReturnFromSearchOptions(true)
                }
                YearField {
                    objectName: "yearMax"
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "تا سال"
                    text: pageController.yearMax
                    onTextEdited: pageController.setYearMax(text)
                    onAccepted: pageController.onReturnFromSearchOptions(true)
                }
                Text {
                    width: 130
                    anchors.verticalCenter: parent.verticalCenter
                    text: "سال را به میلادی وارد کنید"
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: StyleConstants.alpha("white", 0.7)
                    font: StyleConstants.textYearHint
                }
                FilterSwitch {
                    objectName: "switch-dubbing"
                    anchors.verticalCenter: parent.verticalCenter
                    beside: page.windowWidth > 1350
                    label: "دوبله فارسی"
                    checked: pageController.dubbing
                    onToggled: pageController.toggle("dubbing")
                }
                FilterSwitch {
                    objectName: "switch-subtitle"
                    anchors.verticalCenter: parent.verticalCenter
                    beside: page.windowWidth > 1350
                    label: "زیرنویس چسبیده"
                    checked: pageController.subtitle
                    onToggled: pageController.toggle("subtitle")
                }
            }
        }
    }

    ListingSheet {
        controller: pageController
        windowWidth: page.windowWidth
    }
}
