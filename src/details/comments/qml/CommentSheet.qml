import QtQuick
import Kivorel.Core
import Kivorel.Details

// The send-comment sheet: a modal sheet at the bottom of the window with a drag handle,
// over a veil that closes it when clicked.
Item {
    id: sheet
    objectName: "commentSheet"
    property CommentComposer composer
    readonly property bool open: !!composer && composer.isOpen
    visible: open
    anchors.fill: parent

    onOpenChanged: if (open) {
        field.text = "";
        field.forceActiveFocus();
    }

    Rectangle {
        anchors.fill: parent
        color: StyleConstants.alpha("black", 0.55)
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.composer.close()
        }
    }

    Rectangle {
        id: panel
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 900)
        height: content.height + 40
        radius: 20
        color: StyleConstants.panelLight
        // Clicks on the sheet stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Rectangle {
            objectName: "dragHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 48
            height: 5
            radius: 3
            color: StyleConstants.alpha("white", 0.4)
        }

        Column {
            id: content
            objectName: "sheetContent"
            x: 24
            y: 28
            width: parent.width - 48
            spacing: 12

            Row {
                objectName: "sheetReplyLine"
                anchors.left: parent.left
                visible: !!sheet.composer && sheet.composer.replyID !== ""
                spacing: 4
                Text {
                    text: " در پاسخ به "
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textIranSansDescriptionNormal
                }
                Text {
                    objectName: "sheetReplyName"
                    text: sheet.composer ? sheet.composer.replyName : ""
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textButtonPrimaryColorYekanSmall
                }
            }

            // Exactly three lines high.
            Rectangle {
                objectName: "commentBox"
                width: parent.width
                height: metrics.height * 3 + 24
                radius: 12
                color: StyleConstants.dark
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? StyleConstants.orange : StyleConstants.outline
                FontMetrics {
                    id: metrics
                    font: field.font
                }
                Flickable {
                    id: scroller
                    anchors.fill: parent
                    anchors.margins: 12
                    contentHeight: field.implicitHeight
                    clip: true
                    TextEdit {
                        id: field
                        objectName: "commentField"
                        width: scroller.width
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        color: "white"
                        selectByMouse: true
                        font: StyleConstants.textCardBody
                        onTextChanged: if (sheet.composer)
                            sheet.composer.text = text
                    }
                    Text {
                        objectName: "commentHint"
                        visible: field.text.length === 0
                        width: scroller.width
                        horizontalAlignment: Text.AlignLeft
                        text: "دیدگاه خود را تایپ کنید..."
                        textFormat: Text.PlainText
                        color: StyleConstants.hint
                        font: field.font
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                Rectangle {
                    id: spoilerToggle
                    objectName: "spoilerToggle"
                    readonly property bool on: !!sheet.composer && sheet.composer.spoiler
                    width: toggleRow.implicitWidth + 28
                    height: 44
                    radius: 12
                    color: on ? StyleConstants.orange : StyleConstants.dark
                    Row {
                        id: toggleRow
                        anchors.centerIn: parent
                        spacing: 6
                        EvaIcon {
                            visible: spoilerToggle.on
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark-outline"
                            size: 16
                            color: StyleConstants.dark
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "اسپویل"
                            textFormat: Text.PlainText
                            color: spoilerToggle.on ? StyleConstants.dark : "white"
                            font: StyleConstants.textYekanDescriptionBold
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.composer.toggleSpoiler()
                    }
                }
                Rectangle {
                    objectName: "sendComment"
                    width: parent.width - spoilerToggle.width - parent.spacing
                    height: 44
                    radius: 12
                    color: StyleConstants.orange
                    Text {
                        anchors.centerIn: parent
                        text: "ارسال دیدگاه"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textCardHeading
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.composer.send()
                    }
                }
            }

            Text {
                objectName: "sheetError"
                visible: !!sheet.composer && sheet.composer.hasError && sheet.composer.errorMessage !== ""
                width: parent.width
                text: sheet.composer ? sheet.composer.errorMessage : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: StyleConstants.errorRed
                font: StyleConstants.textNote
            }
        }
    }
}
