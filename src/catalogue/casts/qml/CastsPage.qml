import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Catalogue
import Kivorel.Data

// The people directory: gender and profession choices, the name search, person
// cards and the numbered pages.
Item {
    id: page
    objectName: "castsPage"
    readonly property CastsPageController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property bool entered: entrance.entered

    CastsPageController {
        id: pageController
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
        showing: flick.visible
    }

    LoadingPlaceholder {
        objectName: "castsLoading"
        anchors.centerIn: parent
        visible: pageController.loading
    }
    Column {
        objectName: "castsEmpty"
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
        objectName: "castsScroll"
        anchors.fill: parent
        visible: !pageController.loading && !pageController.empty
        contentHeight: content.implicitHeight + 32
        clip: true
        opacity: entrance.opacity
        scale: entrance.scale
        transform: Translate {
            y: entrance.rise * flick.height
        }
        NumberAnimation {
            id: scrollBack
            target: flick
            property: "contentY"
            to: 0
            duration: 300
            easing.type: Easing.OutQuad
        }

        Column {
            id: content
            x: 16
            width: flick.width - 32
            spacing: 16

            Item {
                width: parent.width
                height: 100
                Row {
                    anchors {
                        left: parent.left
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 24
                    ChoiceRow {
                        prefix: "gender-"
                        labels: pageController.genderLabels
                        current: pageController.genderIndex
                        onPicked: i => pageController.pickGender(i)
                    }
                    ChoiceRow {
                        prefix: "profession-"
                        labels: pageController.professionLabels
                        current: pageController.professionIndex
                        onPicked: i => pageController.pickProfession(i)
                    }
                }
                Row {
                    anchors {
                        right: parent.right
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 8
                    TextField {
                        id: nameField
                        objectName: "nameField"
                        width: 250
                        height: 55
                        horizontalAlignment: TextInput.AlignLeft
                        placeholderText: "نام بازیگر، کارگردان .. + Enter"
                        placeholderTextColor: StyleConstants.hint
                        color: "white"
                        font: StyleConstants.textIranSansDescriptionNormal
                        background: Rectangle {
                            color: StyleConstants.panelLight
                            radius: 12
                        }
                        onAccepted: pageController.applyName(text)
                    }
                    Rectangle {
                        objectName: "nameSearchButton"
                        width: 55
                        height: 55
                        radius: 12
                        color: StyleConstants.orange
                        Image {
                            anchors.centerIn: parent
                            source: "qrc:/assets/image/search_actor_1.svg"
                            sourceSize: Qt.size(24, 24)
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: pageController.applyName(nameField.text)
                        }
                    }
                }
            }

            Grid {
                id: grid
                objectName: "castsGrid"
                width: parent.width
                columns: StyleConstants.itemsCount(page.windowWidth)
                columnSpacing: 16
                rowSpacing: 16
                readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                Repeater {
                    model: pageController.results
                    delegate: PersonCard {
                        required property int index
                        required property var model
                        objectName: "person-" + index
                        name: model.name
                        image: model.image
                        width: grid.cellWidth
                        buttonText: "مشاهده آثار"
                        onPhotoClicked: pageController.openPerson(index)
                        onButtonClicked: pageController.openPerson(index)
                    }
                }
            }

            CustomNumberPaginator {
                anchors.horizontalCenter: parent.horizontalCenter
                totalPages: pageController.totalPages
                onPageChanged: pageController.loadInitial(false)
            }
        }
    }
}
