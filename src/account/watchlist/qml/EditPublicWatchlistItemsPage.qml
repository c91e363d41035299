import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Account

// The titles of one public list: search on one side, the list (newest first) on the
// other, and the save.
Item {
    id: page
    objectName: "editPublicWatchlistPage"
    // None for a new list.
    property var listID
    property var searchType
    property var title
    property var description
    readonly property PublicListEditorController controller: editor
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property int paneColumns: windowWidth > 1500 ? 4 : 3

    PublicListEditorController {
        id: editor
        listId: page.listID ? String(page.listID) : ""
        searchType: page.searchType ? String(page.searchType) : "movie"
        title: page.title ? String(page.title) : ""
        description: page.description ? String(page.description) : ""
    }
    Timer {
        id: openSoon
        interval: 0
        onTriggered: editor.open()
    }
    Component.onCompleted: openSoon.start()

    Rectangle {
        id: header
        width: parent.width
        height: 56
        color: StyleConstants.titleBar
        Text {
            objectName: "editorTitle"
            anchors {
                left: parent.left
                leftMargin: 16
                verticalCenter: parent.verticalCenter
            }
            text: "ساختن لیست تماشا"
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textButton
        }
    }

    Rectangle {
        id: searchBar
        anchors {
            top: header.bottom
            right: parent.right
            left: parent.left
        }
        height: 56 + 32
        color: StyleConstants.titleBar
        Row {
            anchors {
                fill: parent
                margins: 16
            }
            spacing: 16
            Rectangle {
                width: parent.width - saveButton.width - 16
                height: parent.height
                radius: 16
                color: StyleConstants.dark
                EvaIcon {
                    id: searchIcon
                    anchors {
                        left: parent.left
                        leftMargin: 16
                        verticalCenter: parent.verticalCenter
                    }
                    name: "search-outline"
                    size: 20
                    color: StyleConstants.hint
                }
                TextInput {
                    id: field
                    objectName: "editorSearchField"
                    anchors {
                        left: searchIcon.right
                        leftMargin: 12
                        right: clearButton.left
                        rightMargin: 12
                        verticalCenter: parent.verticalCenter
                    }
                    color: "white"
                    font: StyleConstants.textYekanNormalLight
                    horizontalAlignment: TextInput.AlignLeft
                    clip: true
                    onTextChanged: editor.searchText = text
                    onAccepted: focus = false
                    Text {
                        anchors.fill: parent
                        visible: field.text.length === 0
                        text: "فیلم، سریال مورد نظر را جستجو کنید..."
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        color: StyleConstants.hint
                        font: StyleConstants.textCaptionSemiWhite
                    }
                }
                Item {
                    id: clearButton
                    objectName: "editorSearchClear"
                    anchors {
                        right: parent.right
                        rightMargin: 16
                        verticalCenter: parent.verticalCenter
                    }
                    width: field.text.length > 0 ? 20 : 0
                    height: 20
                    visible: field.text.length > 0
                    EvaIcon {
                        anchors.centerIn: parent
                        name: "close-outline"
                        size: 20
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            field.text = "";
                            field.focus = false;
                        }
                    }
                }
            }
            Rectangle {
                id: saveButton
                objectName: "editorSaveButton"
                width: saveText.implicitWidth + 64
                height: parent.height
                radius: 16
                color: StyleConstants.orange
                opacity: editor.canSave ? 1 : 0.5
                Text {
                    id: saveText
                    anchors.centerIn: parent
                    text: "ذخیره لیست"
                    textFormat: Text.PlainText
                    color: StyleConstants.dark
                    font: StyleConstants.textYekanNormal
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: editor.save()
                }
            }
        }
    }

    Row {
        id: panes
        anchors {
            top: searchBar.bottom
            topMargin: 16
            right: parent.right
            rightMargin: 16
            left: parent.left
            leftMargin: 16
            bottom: parent.bottom
            bottomMargin: 16
        }
        spacing: 16

        // The search pane, at the reading start.
        Rectangle {
            objectName: "editorSearchPane"
            width: (panes.width - 16) / 2
            height: panes.height
            radius: 16
            color: StyleConstants.panel
            PaneHeading {
                id: searchHeading
                text: "جستجو"
            }
            Item {
                anchors {
                    top: searchHeading.bottom
                    topMargin: 16
                    right: parent.right
                    left: parent.left
                    bottom: parent.bottom
                }
                LoadingPlaceholder {
                    anchors.centerIn: parent
                    visible: editor.searching
                }
                EmptyPlaceholder {
                    objectName: "editorSearchEmpty"
                    anchors.centerIn: parent
                    visible: !editor.searching && editor.resultsEmpty
                }
                Flickable {
                    id: searchFlick
                    objectName: "editorSearchScroll"
                    anchors {
                        fill: parent
                        margins: 16
                    }
                    visible: !editor.searching && !editor.resultsEmpty
                    contentHeight: searchGrid.implicitHeight
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    clip: true
                    MasonryGrid {
                        id: searchGrid
                        objectName: "editorSearchGrid"
                        width: searchFlick.width
                        viewport: searchFlick
                        model: editor.results
                        columns: page.paneColumns
                        columnGap: 8
                        rowGap: 16
                        cellHeight: 370
                        delegate: PosterCell {
                            property int index: -1
                            objectName: "editorResult-" + index
                            record: index >= 0 ? editor.resultAt(index) : undefined
                            showAdd: true
                            onAdd: editor.add(index)
                        }
                    }
                }
            }
        }

        // The list pane.
        Rectangle {
            objectName: "editorListPane"
            width: (panes.width - 16) / 2
            height: panes.height
            radius: 16
            color: StyleConstants.panel
            PaneHeading {
                id: listHeading
                text: "آیتم های موجود در لیست"
                chip: editor.count > 0 ? String(editor.count) : ""
            }
            Item {
                anchors {
                    top: listHeading.bottom
                    topMargin: 16
                    right: parent.right
                    left: parent.left
                    bottom: parent.bottom
                }
                LoadingPlaceholder {
                    anchors.centerIn: parent
                    visible: editor.loading
                }
                EmptyPlaceholder {
                    objectName: "editorListEmpty"
                    anchors.centerIn: parent
                    visible: !editor.loading && editor.count === 0
                }
                Flickable {
                    id: listFlick
                    objectName: "editorListScroll"
                    anchors {
                        fill: parent
                        margins: 16
                    }
                    visible: !editor.loading && editor.count > 0
                    contentHeight: listGrid.implicitHeight
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    clip: true
                    MasonryGrid {
                        id: listGrid
                        objectName: "editorListGrid"
                        width: listFlick.width
                        viewport: listFlick
                        model: editor.selection
                        columns: page.paneColumns
                        columnGap: 8
                        rowGap: 16
                        cellHeight: 370
                        delegate: PosterCell {
                            property int index: -1
                            objectName: "editorListItem-" + index
                            record: index >= 0 ? editor.paneItemAt(index) : undefined
                            showDelete: true
                            onRemove: editor.remove(index)
                        }
                    }
                }
            }
        }
    }
}
