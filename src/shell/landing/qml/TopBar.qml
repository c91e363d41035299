import QtQuick
import Kivorel.Core
import Kivorel.Shell

// The shell's top bar, right to left: logo, side bar toggle, categories,
// downloads, banner space, search pill, notifications, plan purchase, back.
Rectangle {
    id: bar
    objectName: "topBar"
    property LandingController shell
    // One inline search for the pill here and its results panel in the content area.
    readonly property InlineSearch inlineSearch: InlineSearch {
    }
    height: 70
    color: StyleConstants.dark

    Row {
        id: startGroup
        anchors {
            left: parent.left
            leftMargin: 16
            verticalCenter: parent.verticalCenter
        }
        spacing: 8

        Image {
            height: 45
            fillMode: Image.PreserveAspectFit
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/assets/image/mainLogo-Cropped.png"
        }
        // With the row's spacing, 16 after the logo.
        Item {
            width: 0
            height: 1
        }

        HoverEffect {
            objectName: "sideBarToggle"
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 46
            Rectangle {
                anchors.fill: parent
                color: StyleConstants.panel
                radius: 16
                Image {
                    anchors.centerIn: parent
                    source: "qrc:/assets/image/left-arrow.svg"
                    sourceSize: Qt.size(20, 20)
                    rotation: bar.shell.sideBarOpen ? 180 : 0
                    Behavior on rotation  {
                        NumberAnimation {
                            duration: 380
                            easing.type: Easing.InOutCubic
                        }
                    }
                }
            }
            TapHandler {
                onTapped: bar.shell.toggleSideBar()
            }
        }

        CategoriesButton {
            objectName: "categoriesButton"
            anchors.verticalCenter: parent.verticalCenter
            shell: bar.shell
        }

        BarButton {
            objectName: "downloadsButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "receive-square.svg"
            iconSize: 25
            label: "دانلود ها"
            radius: 12
            padding: 8
            trailingGap: true
            onClicked: bar.shell.open("DownloadStatusWidget")
        }
    }

    // The home payload's banner takes the free width between the two groups.
    Item {
        anchors {
            left: startGroup.right
            right: endGroup.left
            top: parent.top
            bottom: parent.bottom
        }
        visible: bar.shell.homeBanner.length > 0
        Rectangle {
            objectName: "homeBanner"
            anchors.centerIn: parent
            // Its own size, shrunk as a whole when the free width is smaller; never enlarged.
            width: banner.implicitWidth + 32
            height: banner.implicitHeight + 16
            scale: Math.min(1, Math.max(0, parent.width - 32) / width)
            radius: 8
            color: StyleConstants.orange
            StyledText {
                id: banner
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                textStyle: "textIranSansDescriptionNormalDark"
                text: bar.shell.homeBanner
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    Row {
        id: endGroup
        anchors {
            right: parent.right
            rightMargin: 16
            verticalCenter: parent.verticalCenter
        }
        spacing: 16

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/Kivorel/Shell/search/qml/InlineSearchPill.qml"
            onLoaded: {
                item.search = bar.inlineSearch;
                item.shell = bar.shell;
            }
        }

        BarButton {
            objectName: "notificationsButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "notif.svg"
            onClicked: bar.shell.open("/notifications")
        }

        BarButton {
            objectName: "buyPlanButton"
            anchors.verticalCenter: parent.verticalCenter
            icon: "premium_account.svg"
            label: "خرید اشتراک"
            onClicked: bar.shell.open("/buy-plan")
        }

        HoverEffect {
            objectName: "backButton"
            visible: bar.shell.backVisible
            anchors.verticalCenter: parent.verticalCenter
            width: backRow.implicitWidth + 16
            height: 40
            Row {
                id: backRow
                // A text button laid out left to right: the arrow, then "بازگشت".
                LayoutMirroring.enabled: false
                anchors.centerIn: parent
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: String.fromCodePoint(0xEA6D)
                    font.family: EvaIcons.family
                    font.pixelSize: 22
                    color: "white"
                    textFormat: Text.PlainText
                }
                StyledText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "بازگشت"
                }
            }
            TapHandler {
                onTapped: bar.shell.back()
            }
        }
    }
}
