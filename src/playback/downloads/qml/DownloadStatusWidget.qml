import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Playback

// The downloads screen: the in-app downloader's tasks, refreshed every second.
Rectangle {
    id: page
    objectName: "downloadStatusWidget"
    color: Theme.background

    DownloadStatusController {
        id: controller
    }
    // The first load, once per opening.
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 72
        color: StyleConstants.dark
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            Text {
                objectName: "downloadsTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: "دانلود ها"
                color: "white"
                font: StyleConstants.textSubtitle
                MouseArea {
                    anchors.fill: parent
                    onPressAndHold: clearAllDialog.open()
                }
            }
        }
        // At the far end: the search field, the sort icon, "نمایش:" and the filters.
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                objectName: "downloadsSearchBox"
                width: 300
                height: 40
                radius: 8
                color: StyleConstants.panel
                TextField {
                    objectName: "downloadsSearch"
                    anchors.fill: parent
                    anchors.rightMargin: 44
                    horizontalAlignment: TextInput.AlignLeft
                    placeholderText: "جستجو بر اساس عنوان..."
                    color: "white"
                    font: StyleConstants.textIranSansDescriptionNormal
                    background: null
                    onTextChanged: controller.searchText = text
                }
                // The search icon at the field's end.
                Rectangle {
                    width: 40
                    height: 40
                    radius: 8
                    anchors.right: parent.right
                    color: StyleConstants.orange
                    Image {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        source: "qrc:/assets/image/search_actor_1.svg"
                    }
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                source: "qrc:/assets/image/download_sort.svg"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "نمایش:"
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: controller.filterOptions
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        objectName: "filter_" + index
                        width: optionText.implicitWidth + 20
                        height: 32
                        radius: 8
                        color: controller.selectedFilter === index ? StyleConstants.orange : "transparent"
                        Text {
                            id: optionText
                            anchors.centerIn: parent
                            text: modelData
                            color: "white"
                            font: StyleConstants.textNote
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: controller.selectFilter(index)
                        }
                    }
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "downloadList"
        anchors.top: topBar.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 12
        model: controller.tasks
        footer: Item {
            width: 1
            height: 80
        }
        visible: count > 0
        delegate: DownloadCard {
            width: list.width - 48
            x: 24
            screenWidth: page.width
            onDeleteAsked: url => {
                deleteDialog.url = url;
                deleteDialog.open();
            }
            onPauseToggled: url => controller.togglePause(url)
            onOpenAsked: url => controller.openFile(url)
        }
    }
    EmptyPlaceholder {
        anchors.centerIn: parent
        visible: list.count === 0
    }

    // The in-app downloader switch.
    Rectangle {
        id: inAppSwitch
        objectName: "inAppSwitch"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        height: 48
        radius: 24
        width: switchRow.implicitWidth + 40
        color: controller.inAppDownloader ? StyleConstants.orange : StyleConstants.panel
        Row {
            id: switchRow
            anchors.centerIn: parent
            spacing: 10
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                source: controller.inAppDownloader ? "qrc:/assets/image/in-app-download-on.svg" : "qrc:/assets/image/in-app-download-off.svg"
            }
            Text {
                objectName: "inAppSwitchText"
                anchors.verticalCenter: parent.verticalCenter
                text: controller.inAppDownloader ? "دانلود درون برنامهای: فعال" : "دانلود درون برنامهای: غیر فعال"
                color: controller.inAppDownloader ? StyleConstants.dark : "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: controller.toggleInAppDownloader()
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property string url
        text: "این عملیات فایل را نیز حذف خواهد کرد. آیا مطمئن هستید؟"
        onConfirmed: controller.deleteTask(url)
    }
    ConfirmDialog {
        id: clearAllDialog
        objectName: "clearAllDialog"
        text: "آیا مطمئن هستید که میخواهید تمام دانلودها را حذف کنید؟"
        onConfirmed: controller.deleteAll()
    }
}
