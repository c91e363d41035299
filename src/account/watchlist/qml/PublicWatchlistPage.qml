import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The user's own public lists as a table, with their actions and the create button.
Item {
    id: page
    objectName: "publicWatchlistPage"
    readonly property PublicWatchlistController controller: pageController
    // The ratio of the table's columns.
    readonly property var shares: [1, 3, 1, 1, 5, 1]
    function columnWidth(i, total) {
        return total * shares[i] / 12;
    }

    PublicWatchlistController {
        id: pageController
        onDeleted: confirm.close()
    }
    Timer {
        id: openSoon
        interval: 0
        onTriggered: pageController.open()
    }
    Component.onCompleted: openSoon.start()

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.height + 32
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        Column {
            id: content
            y: 16
            width: flick.width
            Item {
                width: parent.width
                height: 48
                Row {
                    objectName: "publicListsTitle"
                    anchors {
                        left: parent.left
                        leftMargin: 16
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 8
                    EvaIcon {
                        name: "list-outline"
                        size: 22
                        color: StyleConstants.orange
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: "لیست تماشا عمومی"
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: StyleConstants.textSubtitle.family
                        font.pixelSize: StyleConstants.textSubtitle.pixelSize
                        font.letterSpacing: 0.2
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Rectangle {
                    objectName: "createWatchlistButton"
                    anchors {
                        right: parent.right
                        rightMargin: 16
                        verticalCenter: parent.verticalCenter
                    }
                    width: createRow.implicitWidth + 32
                    height: createRow.implicitHeight + 16
                    radius: 10
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop {
                            position: 0
                            color: StyleConstants.orange
                        }
                        GradientStop {
                            position: 1
                            color: StyleConstants.alpha(StyleConstants.orange, 0.85)
                        }
                    }
                    Row {
                        id: createRow
                        anchors.centerIn: parent
                        spacing: 12
                        EvaIcon {
                            name: "list-outline"
                            size: 22
                            color: StyleConstants.dark
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: "ساختن لیست تماشا"
                            textFormat: Text.PlainText
                            color: StyleConstants.dark
                            font: StyleConstants.textButtonLight
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dialog.showCreate()
                    }
                }
            }
            Item {
                width: 1
                height: 32
            }
            Item {
                width: parent.width
                height: 200
                visible: pageController.loading || pageController.empty
                LoadingPlaceholder {
                    objectName: "publicWatchlistLoading"
                    anchors.centerIn: parent
                    visible: pageController.loading
                }
                EmptyPlaceholder {
                    objectName: "publicWatchlistEmpty"
                    anchors.centerIn: parent
                    visible: pageController.empty
                }
            }
            Column {
                id: table
                visible: !pageController.loading && !pageController.empty
                width: parent.width
                spacing: 0
                Rectangle {
                    x: 16
                    width: parent.width - 32
                    height: 40
                    radius: 16
                    color: StyleConstants.panel
                    Row {
                        anchors {
                            fill: parent
                            rightMargin: 32
                            leftMargin: 32
                        }
                        Repeater {
                            model: ["", "عنوان", "نوع", "تعداد", "عملیات", ""]
                            delegate: Text {
                                objectName: "publicListsHeading" + index
                                required property string modelData
                                required property int index
                                width: page.columnWidth(index, parent.width)
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                text: modelData
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanDescriptionBold
                            }
                        }
                    }
                }
                Repeater {
                    objectName: "publicWatchlistRows"
                    model: pageController.lists
                    delegate: Rectangle {
                        id: row
                        required property int index
                        required property var model
                        readonly property string listId: model.id || ""
                        readonly property string title: model.title || ""
                        readonly property string typeName: model.typeName || ""
                        readonly property string type: model.type || ""
                        readonly property var count: model.count
                        readonly property string content: model.content || ""
                        readonly property var imageList: model.images ? model.images : []
                        objectName: "publicWatchlistRow-" + index
                        x: 16
                        width: table.width - 32
                        height: Math.max(96, cells.height) + 64
                        radius: 16
                        color: index % 2 === 0 ? StyleConstants.dark : StyleConstants.panel
                        Row {
                            id: cellsRow
                            anchors {
                                fill: parent
                                margins: 32
                            }
                            Item {
                                width: page.columnWidth(0, cellsRow.width)
                                height: parent.height
                                Grid {
                                    id: cells
                                    anchors.right: parent.right
                                    anchors.rightMargin: 16
                                    columns: 2
                                    spacing: 4
                                    readonly property real cell: Math.max(12, (parent.width - 16 - 4) / 2)
                                    Repeater {
                                        model: row.imageList
                                        delegate: CachedImage {
                                            required property string modelData
                                            width: cells.cell
                                            height: cells.cell
                                            radius: 4
                                            source: modelData
                                        }
                                    }
                                }
                            }
                            Text {
                                objectName: "publicWatchlistTitle"
                                width: page.columnWidth(1, cellsRow.width)
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "white"
                                font: StyleConstants.textYekanDescription
                            }
                            Text {
                                width: page.columnWidth(2, cellsRow.width)
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.typeName
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanDescription
                            }
                            Text {
                                objectName: "publicWatchlistCount"
                                width: page.columnWidth(3, cellsRow.width)
                                anchors.verticalCenter: parent.verticalCenter
                                // Digits alone would sit at the far edge, against the kind
                                // beside them: at the reading start, under its heading.
                                horizontalAlignment: Text.AlignLeft
                                text: row.count === undefined || row.count === null ? "" : String(row.count)
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanDescription
                            }
                            Row {
                                width: page.columnWidth(4, cellsRow.width)
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 24
                                // From the reading start, under its heading, each icon before its text.
                                Repeater {
                                    model: [["edit-outline", "ویرایش اطلاعات", "info"], ["list-outline", "ویرایش آیتم ها", "items"], ["trash-2-outline", "حذف", "delete"]]
                                    delegate: Row {
                                        required property var modelData
                                        objectName: "publicWatchlistAction-" + modelData[2] + "-" + row.index
                                        spacing: 16 / 3
                                        EvaIcon {
                                            name: modelData[0]
                                            size: 21
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                        Text {
                                            text: modelData[1]
                                            textFormat: Text.PlainText
                                            color: "white"
                                            font: StyleConstants.textYekanDescription
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                        TapHandler {
                                            cursorShape: Qt.PointingHandCursor
                                            onTapped: {
                                                if (modelData[2] === "info")
                                                    dialog.showEdit(row.content, row.listId, row.title, row.type || "1");
                                                else if (modelData[2] === "items")
                                                    pageController.editItems(row.index);
                                                else
                                                    confirm.ask(row.listId);
                                            }
                                        }
                                    }
                                }
                            }
                            Text {
                                objectName: "publicWatchlistView-" + row.index
                                width: page.columnWidth(5, cellsRow.width)
                                anchors.verticalCenter: parent.verticalCenter
                                text: "مشاهده"
                                textFormat: Text.PlainText
                                color: StyleConstants.orange
                                font: StyleConstants.textYekanNormalLight
                                TapHandler {
                                    cursorShape: Qt.PointingHandCursor
                                    onTapped: pageController.view(row.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    PublicWatchlistDialog {
        id: dialog
        parent: Overlay.overlay
        pageMirrored: page.LayoutMirroring.enabled
        onCreateResult: result => pageController.createConfirmed(result.title, result.description, result.type)
    }

    // The delete confirmation: it stays open until the delete goes through.
    Popup {
        id: confirm
        objectName: "deleteConfirm"
        property string listId
        function ask(id) {
            listId = id;
            open();
        }
        parent: Overlay.overlay
        modal: true
        closePolicy: Popup.NoAutoClose
        anchors.centerIn: parent
        width: 320
        padding: 24
        background: Rectangle {
            color: "white"
            radius: 16
        }
        contentItem: Column {
            objectName: "deleteConfirmBody"
            // A popup lies on the window's overlay, outside the page tree: it reads the
            // way the page reads.
            LayoutMirroring.enabled: page.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            spacing: 24
            Text {
                width: parent.width
                text: "اطمینان دارید؟"
                textFormat: Text.PlainText
                color: StyleConstants.dark
                font: StyleConstants.textYekanTitleBold
            }
            Row {
                spacing: 24
                Text {
                    objectName: "deleteConfirmNo"
                    text: "بیخیال"
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textButtonPrimaryColorYekanSmall
                    TapHandler {
                        onTapped: confirm.close()
                    }
                }
                Text {
                    objectName: "deleteConfirmYes"
                    text: "حذف"
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textButtonPrimaryColorYekanSmall
                    TapHandler {
                        onTapped: pageController.deleteList(confirm.listId)
                    }
                }
            }
        }
    }
}
