import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The one main view after start-up: title strip, top bar, side bar and the
// stack of screens. Logic lives in LandingController.
Rectangle {
    id: landing
    objectName: "landingPage"
    color: StyleConstants.panel

    LandingController {
        id: shell
    }
    // Lives with the shell, so the chosen kind survives closing the panel.
    CategoriesMenuState {
        id: categories
    }

    // ---------------------------------------------------------------- title strip
    Item {
        id: titleStrip
        objectName: "titleStrip"
        // The window's own strip reads left to right whatever the interface's direction.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
        }
        height: 45 + 8 + 3

        MouseArea {
            anchors.fill: parent
            onPressed: shell.startDrag()
        }

        Row {
            anchors {
                left: parent.left
                leftMargin: 16
                top: parent.top
                topMargin: 8
            }
            spacing: 8
            Image {
                width: 45
                height: 45
                fillMode: Image.PreserveAspectFit
                source: "qrc:/assets/image/mainLogoSmall.png"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Kivorel v1.5"
                color: "white"
                font.family: "Poppins"
                font.pixelSize: 14
                textFormat: Text.PlainText
            }
        }

        Row {
            anchors {
                right: parent.right
                rightMargin: 16
                top: parent.top
                topMargin: 8
            }
            StripButton {
                objectName: "minimizeButton"
                glyph: 0xEB2D
                onClicked: shell.minimize()
            }
            StripButton {
                objectName: "fullScreenButton"
                glyph: shell.fullScreen ? 0xEA8E : 0xEBB0
                size: 20
                anchors.verticalCenter: parent.verticalCenter
                onClicked: shell.toggleFullScreen()
            }
            StripButton {
                objectName: "closeButton"
                glyph: 0xEA7A
                onClicked: shell.requestClose()
            }
        }
    }

    // ---------------------------------------------------------------- page
    Rectangle {
        id: page
        objectName: "shellPage"
        anchors {
            left: parent.left
            right: parent.right
            top: titleStrip.bottom
            bottom: parent.bottom
        }
        color: StyleConstants.dark

        // Clicks nothing else takes close the categories menu and the search.
        MouseArea {
            anchors.fill: parent
            onClicked: shell.tapOutside()
        }

        TopBar {
            id: topBar
            shell: shell
            anchors {
                left: parent.left
                right: parent.right
                top: parent.top
            }
        }

        Rectangle {
            id: topDivider
            anchors {
                left: parent.left
                right: parent.right
                top: topBar.bottom
            }
            height: 1
            color: StyleConstants.outline
        }

        SideBar {
            id: sideBar
            objectName: "sideBar"
            shell: shell
            anchors {
                left: parent.left
                top: topDivider.bottom
                bottom: parent.bottom
            }
        }

        Rectangle {
            id: sideDivider
            objectName: "sideDivider"
            anchors {
                left: sideBar.right
                top: topDivider.bottom
                bottom: parent.bottom
            }
            width: 1
            color: StyleConstants.outline
        }

        Item {
            id: content
            objectName: "contentArea"
            clip: true
            anchors {
                left: sideDivider.right
                right: parent.right
                top: topDivider.bottom
                bottom: parent.bottom
            }

            ScreenStackView {
                id: screens
                anchors.fill: parent
            }

            Loader {
                anchors.fill: parent
                source: "qrc:/Kivorel/Shell/search/qml/InlineSearchPanel.qml"
                onLoaded: item.search = topBar.inlineSearch
            }

            Loader {
                objectName: "categoriesLayer"
                anchors.fill: parent
                active: shell.showCategories
                sourceComponent: CategoriesMenu {
                    menu: categories
                }
                onLoaded: item.shell = shell
            }
        }
    }

    // ---------------------------------------------------------------- player settings panel
    Item {
        id: settingsPanel
        objectName: "settingsOverlay"
        anchors.fill: parent
        visible: SettingsOverlay.inserted
        z: 10

        MouseArea {
            anchors.fill: parent
            onClicked: SettingsOverlay.remove()
        }
        // The right half: the reading start.
        Rectangle {
            objectName: "settingsPanelBox"
            anchors {
                left: parent.left
                verticalCenter: parent.verticalCenter
            }
            width: parent.width / 2
            height: parent.height
            color: StyleConstants.dark
            radius: 30
            // Square on the window's edge side.
            Rectangle {
                id: topLeftRadiusHack
                anchors {
                    left: parent.left
                    top: parent.top
                    bottom: parent.bottom
                }
                width: 30
                color: parent.color
            }
            Loader {
                anchors.fill: parent
                active: settingsPanel.visible
                source: shell.pageUrl("PlaySettings")
                onLoaded: {
                    // The panel's back arrow removes the stored entry.
                    if (item.closeRequested)
                        item.closeRequested.connect(SettingsOverlay.remove);
                }
            }
        }
    }

    // ---------------------------------------------------------------- close confirmation
    Dialog {
        id: closeDialog
        objectName: "closeDialog"
        anchors.centerIn: parent
        modal: true
        visible: shell.askingToClose
        closePolicy: Popup.NoAutoClose
        contentItem: Text {
            text: "شما در حال دانلود فیلم / سریال هستید. اطمینان به خروج دارید؟"
            font: StyleConstants.textYekanTitleBold
            color: StyleConstants.dark
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        footer: Row {
            spacing: 8
            padding: 8
            Button {
                objectName: "closeCancel"
                flat: true
                contentItem: Text {
                    text: "بیخیال"
                    font: StyleConstants.textButtonPrimaryColorYekanSmall
                    color: StyleConstants.orange
                }
                onClicked: shell.cancelClose()
            }
            Button {
                objectName: "closeConfirm"
                flat: true
                contentItem: Text {
                    text: "خروج"
                    font: StyleConstants.textButtonPrimaryColorYekanSmall
                    color: StyleConstants.orange
                }
                onClicked: shell.confirmClose()
            }
        }
    }
}
