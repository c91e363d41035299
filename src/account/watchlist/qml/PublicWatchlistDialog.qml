import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The information of one public list. showCreate() hands the typed values back through
// `createResult`; showEdit(...) sends them itself and tells `saved`.
Popup {
    id: dialog
    // A popup lies on the window's overlay, outside the page tree: it reads the way the
    // page that opens it reads.
    property bool pageMirrored: false
    objectName: "publicWatchlistDialog"
    signal createResult(var result)
    signal saved

    property string pendingListId
    property string pendingTitle
    property string pendingDescription
    property string pendingKind: "1"

    function showCreate() {
        pendingListId = "";
        pendingTitle = "";
        pendingDescription = "";
        pendingKind = "1";
        open();
    }
    function showEdit(description, listId, title, kind) {
        pendingListId = listId;
        pendingTitle = title;
        pendingDescription = description;
        pendingKind = kind || "1";
        open();
    }

    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: parent ? Math.min(420, parent.width - 48) : 420
    padding: 0
    background: null
    Overlay.modal: Rectangle {
        color: StyleConstants.scrim
    }
    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 280
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "scale"
            from: 0.85
            to: 1
            duration: 280
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 280
            easing.type: Easing.InCubic
        }
        NumberAnimation {
            property: "scale"
            from: 1
            to: 0.85
            duration: 280
            easing.type: Easing.InCubic
        }
    }

    contentItem: Loader {
        id: body
        LayoutMirroring.enabled: dialog.pageMirrored
        LayoutMirroring.childrenInherit: true
        active: dialog.visible
        sourceComponent: Rectangle {
            id: panel
            objectName: "publicWatchlistDialogCard"
            readonly property PublicWatchlistDialogController controller: form
            implicitHeight: Math.min(column.implicitHeight + 24 + 40, dialog.parent ? dialog.parent.height - 48 : 640)
            color: StyleConstants.panel
            border.color: StyleConstants.divider
            border.width: 1
            radius: 16

            PublicWatchlistDialogController {
                id: form
                listId: dialog.pendingListId
                title: dialog.pendingTitle
                description: dialog.pendingDescription
                kind: dialog.pendingKind
                onCreated: result => {
                    dialog.createResult(result);
                    dialog.close();
                }
                onSaved: {
                    dialog.saved();
                    dialog.close();
                }
                onClosed: dialog.close()
            }

            Flickable {
                anchors {
                    fill: parent
                    rightMargin: 24
                    leftMargin: 24
                    topMargin: 24
                    bottomMargin: 40
                }
                contentHeight: column.implicitHeight
                clip: true
                Column {
                    id: column
                    width: parent.width
                    Item {
                        width: parent.width
                        height: 40
                        Text {
                            objectName: "publicWatchlistDialogHeading"
                            anchors {
                                left: parent.left
                                verticalCenter: parent.verticalCenter
                            }
                            text: form.heading
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textYekanTitleBoldLight
                        }
                        Rectangle {
                            objectName: "publicWatchlistDialogClose"
                            anchors {
                                right: parent.right
                                verticalCenter: parent.verticalCenter
                            }
                            width: 36
                            height: 36
                            radius: 18
                            color: StyleConstants.panelLight
                            EvaIcon {
                                anchors.centerIn: parent
                                name: "close-outline"
                                size: 20
                                color: StyleConstants.hint
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: form.close()
                            }
                        }
                    }
                    Item {
                        width: 1
                        height: 40
                    }
                    KivorelTextFields {
                        id: titleField
                        objectName: "dialogTitleField"
                        width: parent.width
                        title: "عنوان"
                        subtitle: "عنوان"
                        icon: "edit-2-outline"
                        text: form.title
                        onTextChanged: form.title = text
                    }
                    Item {
                        width: 1
                        height: 16
                    }
                    KivorelTextFields {
                        objectName: "dialogDescriptionField"
                        width: parent.width
                        title: "توضیحات"
                        subtitle: "توضیحات"
                        minLines: 3
                        maxLines: 3
                        text: form.description
                        onTextChanged: form.description = text
                    }
                    Item {
                        width: 1
                        height: 40
                    }
                    Text {
                        width: parent.width
                        text: "انتخاب دسته بندی"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textYekanDescription
                    }
                    Item {
                        width: 1
                        height: 8
                    }
                    Item {
                        width: parent.width
                        height: kindBox.height
                        Rectangle {
                            id: kindBox
                            anchors.left: parent.left
                            width: kindToggle.width + 16
                            height: kindToggle.height + 8
                            color: StyleConstants.dark
                            border.color: StyleConstants.outline
                            radius: 10
                            SegmentedToggle {
                                id: kindToggle
                                objectName: "publicWatchlistKind"
                                anchors.centerIn: parent
                                labels: ["فیلم", "سریال"]
                                selectedIndex: form.kindIndex
                                segmentWidth: 88
                                availableWidth: 176
                                barColor: "transparent"
                                activeForegroundColor: StyleConstants.dark
                                inactiveForegroundColor: "white"
                                labelStyles: [{
                                        "color": "white"
                                    }, {
                                        "color": "white"
                                    }]
                                textDirection: Qt.LeftToRight
                                onChosen: index => form.kindIndex = index
                            }
                        }
                    }
                    Item {
                        width: 1
                        height: 32
                    }
                    Row {
                        width: parent.width
                        spacing: 16
                        Rectangle {
                            objectName: "publicWatchlistCancel"
                            width: (parent.width - 16) / 3
                            height: 52
                            radius: 20
                            color: "transparent"
                            border.color: StyleConstants.outline
                            opacity: form.submitting ? 0.5 : 1
                            Text {
                                anchors.centerIn: parent
                                text: "بیخیال"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanNormalLight
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: !form.submitting
                                onClicked: form.close()
                            }
                        }
                        Rectangle {
                            objectName: "publicWatchlistConfirm"
                            width: (parent.width - 16) * 2 / 3
                            height: 52
                            radius: 20
                            color: StyleConstants.orange
                            Text {
                                anchors.centerIn: parent
                                visible: !form.submitting
                                text: "تایید"
                                textFormat: Text.PlainText
                                color: StyleConstants.dark
                                font: StyleConstants.textButtonLight
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                running: form.submitting
                                visible: running
                            }
                            MouseArea {
                                anchors.fill: parent
                                enabled: !form.submitting
                                onClicked: form.submit()
                            }
                        }
                    }
                }
            }
        }
    }
}
