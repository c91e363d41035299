import QtQuick
import Kivorel.Core

// The categories panel over the content area: kinds on the right, then the
// service's lists or one of the two genre grids.
Item {
    id: menuLayer
    property CategoriesMenuState menu
    visible: menu && menu.open

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1 / 255, 1 / 255, 2 / 255, 0.8)
        MouseArea { anchors.fill: parent; onClicked: menuLayer.menu.open = false }
    }

    Rectangle {
        id: panel
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: content.width + 32
        height: content.height + 32
        radius: 16
        color: "#161D25"
        MouseArea { anchors.fill: parent; onClicked: menuLayer.menu.open = false }

        LoadingPlaceholder {
            anchors.centerIn: parent
            visible: menuLayer.menu && menuLayer.menu.payloadState === CategoriesMenuState.Loading
        }
        EmptyPlaceholder {
            anchors.centerIn: parent
            visible: menuLayer.menu && menuLayer.menu.payloadState === CategoriesMenuState.Error
        }

        Row {
            id: content
            x: 16; y: 16
            visible: !!menuLayer.menu && menuLayer.menu.payloadState === CategoriesMenuState.Ready
            layoutDirection: Qt.RightToLeft
            spacing: 0

            Column {
                width: 150
                spacing: 8
                Repeater {
                    model: ["لیست ها", "ژانر سریال", "ژانر فیلم"]
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        readonly property bool selected: !!menuLayer.menu && menuLayer.menu.selectedCategoryIndex === index
                        width: 150
                        height: kindRow.implicitHeight + 32
                        radius: 16
                        color: selected ? "#010102" : "transparent"
                        Row {
                            id: kindRow
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.horizontalCenter: parent.selected ? parent.horizontalCenter : undefined
                            anchors.right: parent.selected ? undefined : parent.right
                            anchors.rightMargin: 8
                            layoutDirection: Qt.RightToLeft
                            spacing: 16
                            EvaIcon { name: "more-horizontal-outline"; size: 20; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: modelData
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.fontOf("IranSansMedium", 16)
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: menuLayer.menu.selectedCategoryIndex = index }
                    }
                }
            }

            Item { width: 16; height: 1 }
            Rectangle { width: 1.5; height: 180; radius: 16; color: "#17FFFFFF" }
            Item { width: 48; height: 1 }

            Loader {
                sourceComponent: !menuLayer.menu ? null : menuLayer.menu.selectedCategoryIndex === 0 ? entriesGrid : genreGrid
            }
        }
    }

    Component {
        id: entriesGrid
        Grid {
            width: 580
            columns: 3
            columnSpacing: 16
            rowSpacing: 32
            topPadding: 16; bottomPadding: 16
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: menuLayer.menu ? menuLayer.menu.entries : []
                delegate: HoverEffect {
                    required property var modelData
                    required property int index
                    Row {
                        layoutDirection: Qt.RightToLeft
                        spacing: 8
                        Item {
                            width: 10; height: 17
                            Rectangle { anchors.right: parent.right; width: 2; height: 17; color: "#E98308" }
                        }
                        Text {
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.fontOf("IranSansThin", 14)
                        }
                        Text {
                            visible: modelData.count !== ""
                            text: modelData.countText
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font: StyleConstants.fontOf("IranSansThin", 14)
                        }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: menuLayer.menu.tapEntry(index) }
                }
            }
        }
    }

    Component {
        id: genreGrid
        Grid {
            readonly property bool series: !!menuLayer.menu && menuLayer.menu.selectedCategoryIndex === 1
            width: menuLayer.Window.width / 1.5
            columns: Math.max(2, Math.floor(menuLayer.Window.width / 1.5 / 180))
            columnSpacing: 16
            rowSpacing: 32
            topPadding: 16; bottomPadding: 16
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: !menuLayer.menu ? [] : parent.series ? menuLayer.menu.seriesGenres : menuLayer.menu.filmGenres
                delegate: HoverEffect {
                    required property var modelData
                    required property int index
                    Row {
                        layoutDirection: Qt.RightToLeft
                        Text {
                            text: modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.fontOf("IranSansMedium", 16)
                        }
                        Text {
                            text: modelData.countText
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font: StyleConstants.fontOf("IranSansThin", 14)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: menuLayer.menu.tapGenre(menuLayer.menu.selectedCategoryIndex === 1, index)
                    }
                }
            }
        }
    }
}
