import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Shell

// The categories panel over the content area: the kinds at the reading edge,
// then the service's lists or one of the two genre grids.
Item {
    id: menuLayer
    objectName: "categoriesMenu"
    property CategoriesMenuState menu
    property LandingController shell
    readonly property int payloadState: menu ? menu.payloadState : CategoriesMenuState.Loading
    readonly property int kind: menu ? menu.selectedCategoryIndex : 0
    // The grid's room beside the kinds inside the layer (the content area, narrower
    // while the side bar is open): the panel's margins and padding, the kinds' column,
    // the separator and its margins.
    readonly property real gridRoom: width - 2 * 16 - 2 * 16 - 150 - 16 - 1.5 - 48

    // The dimmed backdrop; a click nothing else takes closes the panel. It takes the
    // hover too, so the cards under it do not answer the pointer.
    Rectangle {
        objectName: "categoriesBackdrop"
        anchors.fill: parent
        color: StyleConstants.alpha(StyleConstants.dark, 0.8)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: menuLayer.shell.showCategories = false
        }
    }

    Rectangle {
        id: panel
        objectName: "categoriesPanel"
        anchors {
            top: parent.top
            left: parent.left
            margins: 16
        }
        width: (menuLayer.payloadState === CategoriesMenuState.Ready ? content.width : menuLayer.payloadState === CategoriesMenuState.Error ? empty.implicitWidth : loading.implicitWidth) + 32
        height: (menuLayer.payloadState === CategoriesMenuState.Ready ? content.height : menuLayer.payloadState === CategoriesMenuState.Error ? empty.implicitHeight : loading.implicitHeight) + 32
        radius: 16
        color: StyleConstants.panelLight
        MouseArea {
            anchors.fill: parent
            onClicked: menuLayer.shell.showCategories = false
        }

        LoadingPlaceholder {
            id: loading
            anchors.centerIn: parent
            visible: menuLayer.payloadState === CategoriesMenuState.Loading
        }
        EmptyPlaceholder {
            id: empty
            anchors.centerIn: parent
            visible: menuLayer.payloadState === CategoriesMenuState.Error
        }

        Row {
            id: content
            x: 16
            y: 16
            visible: menuLayer.payloadState === CategoriesMenuState.Ready

            Column {
                objectName: "categoryKinds"
                width: 150
                spacing: 8
                Repeater {
                    model: ["لیست ها", "ژانر سریال", "ژانر فیلم"]
                    delegate: Rectangle {
                        id: kindButton
                        required property string modelData
                        required property int index
                        readonly property bool selected: menuLayer.kind === index
                        objectName: "categoryKind-" + index
                        width: 150
                        height: kindRow.implicitHeight + 32
                        radius: 16
                        color: selected ? StyleConstants.dark : "transparent"
                        Row {
                            id: kindRow
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.horizontalCenter: kindButton.selected ? parent.horizontalCenter : undefined
                            anchors.left: kindButton.selected ? undefined : parent.left
                            anchors.leftMargin: 8
                            spacing: 16
                            Image {
                                source: "qrc:/assets/image/more-square.svg"
                                sourceSize: Qt.size(20, 20)
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            StyledText {
                                textStyle: "textYekanNormalLight"
                                text: kindButton.modelData
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: menuLayer.menu.selectedCategoryIndex = kindButton.index
                        }
                    }
                }
            }

            Item {
                width: 16
                height: 1
            }
            Rectangle {
                width: 1.5
                height: 180
                radius: 16
                color: StyleConstants.divider
            }
            Item {
                width: 48
                height: 1
            }

            Loader {
                sourceComponent: menuLayer.kind === 0 ? entriesGrid : genreGrid
            }
        }
    }

    Component {
        id: entriesGrid
        Grid {
            id: grid
            objectName: "categoryEntries"
            readonly property real tileWidth: (width - 2 * columnSpacing) / columns
            width: Math.min(580, menuLayer.gridRoom)
            columns: 3
            columnSpacing: 16
            rowSpacing: 32
            topPadding: 16
            bottomPadding: 16
            Repeater {
                model: menuLayer.menu ? menuLayer.menu.entries : []
                delegate: HoverEffect {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: "categoryEntry-" + index
                    width: grid.tileWidth
                    height: tileRow.implicitHeight
                    Row {
                        id: tileRow
                        Item {
                            width: 2
                            height: 17
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                anchors.fill: parent
                                color: StyleConstants.orange
                            }
                        }
                        Item {
                            width: 8 + 8
                            height: 1
                        }
                        StyledText {
                            textStyle: "textYekanDescription"
                            text: tile.modelData.title
                            width: Math.min(implicitWidth, grid.tileWidth - 16 - countText.width)
                            elide: Text.ElideRight
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        StyledText {
                            id: countText
                            textStyle: "textCaptionSemiWhite"
                            visible: tile.modelData.count !== ""
                            width: visible ? implicitWidth : 0
                            // A right-to-left mark keeps the blank between the title and the parenthesis.
                            text: "\u200F" + tile.modelData.countText
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    MouseArea {
                        anchors.fill: tileRow
                        cursorShape: Qt.PointingHandCursor
                        onClicked: menuLayer.menu.tapEntry(tile.index)
                    }
                }
            }
        }
    }

    Component {
        id: genreGrid
        Grid {
            id: grid
            objectName: "categoryGenres"
            readonly property bool series: menuLayer.kind === 1
            readonly property real tileWidth: (width - (columns - 1) * columnSpacing) / columns
            width: Math.min(menuLayer.Window.width / 1.5, menuLayer.gridRoom)
            columns: StyleConstants.itemsCount(menuLayer.Window.width)
            columnSpacing: 16
            rowSpacing: 32
            topPadding: 16
            bottomPadding: 16
            Repeater {
                model: !menuLayer.menu ? [] : grid.series ? menuLayer.menu.seriesGenres : menuLayer.menu.filmGenres
                delegate: HoverEffect {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: "categoryGenre-" + index
                    width: grid.tileWidth
                    height: genreRow.implicitHeight
                    Row {
                        id: genreRow
                        StyledText {
                            textStyle: "textYekanNormalLight"
                            text: tile.modelData.name
                            width: Math.min(implicitWidth, grid.tileWidth - genreCount.width)
                            elide: Text.ElideRight
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        StyledText {
                            id: genreCount
                            textStyle: "textCaptionSemiWhite"
                            // A right-to-left mark keeps the blank between the title and the parenthesis.
                            text: "\u200F" + tile.modelData.countText
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    MouseArea {
                        anchors.fill: genreRow
                        cursorShape: Qt.PointingHandCursor
                        onClicked: menuLayer.menu.tapGenre(grid.series, tile.index)
                    }
                }
            }
        }
    }
}
