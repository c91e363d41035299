import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The new title request: a modal form that a click outside does not close. Each opening
// starts empty with "فیلم" chosen; `submitted` tells of an accepted request.
FormDialog {
    id: dialog
    objectName: "requestMovieDialog"
    signal submitted

    onClosed: if (dialog.shownCard)
        dialog.shownCard.form.dismissed()

    cardComponent: FormCard {
        objectName: "requestDialogCard"
        readonly property RequestMovieDialogController form: formController
        implicitHeight: content.implicitHeight + 48

        RequestMovieDialogController {
            id: formController
            onSubmitted: {
                dialog.submitted();
                dialog.close();
            }
        }

        Column {
            id: content
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            Item {
                width: parent.width
                height: 32
                Text {
                    objectName: "requestDialogTitle"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ارسال درخواست"
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textYekanTitleBoldLight
                }
                EvaIcon {
                    objectName: "closeRequestDialog"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close-outline"
                    TapHandler {
                        onTapped: dialog.close()
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 8
                EvaIcon {
                    name: "info-outline"
                    size: 20
                    color: StyleConstants.orange
                }
                Text {
                    width: parent.width - 28
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: "درخواست فقط شامل محتوای خارجی هست که در سایت وجود ندارد، در غیر این صورت درخواست رد خواهد شد."
                    textFormat: Text.PlainText
                    color: StyleConstants.hint
                    font: StyleConstants.textNote
                }
            }
            KivorelTextFields {
                objectName: "requestTitleField"
                width: parent.width
                title: "نام فیلم یا سریال"
                subtitle: "نام فیلم یا سریال را وارد کنید" + " (اجباری)"
                icon: "film-outline"
                text: formController.title
                onTextChanged: formController.title = text
            }
            KivorelTextFields {
                objectName: "requestReleaseField"
                width: parent.width
                title: "سال انتشار"
                subtitle: "سال انتشار را وارد کنید" + " (اجباری)"
                icon: "film-outline"
                text: formController.release
                onTextChanged: formController.release = text
            }
            KivorelTextFields {
                objectName: "requestImdbField"
                width: parent.width
                title: "imdb"
                subtitle: "کد imdb را وارد نمایید" + " (اختیاری)"
                icon: "film-outline"
                text: formController.imdb
                onTextChanged: formController.imdb = text
            }
            Text {
                anchors.left: parent.left
                text: "انتخاب دسته بندی"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
            Rectangle {
                anchors.left: parent.left
                width: toggle.width + 8
                height: 48
                radius: 10
                color: StyleConstants.dark
                border.width: 1
                border.color: StyleConstants.outline
                SegmentedToggle {
                    id: toggle
                    objectName: "requestTypeToggle"
                    anchors.centerIn: parent
                    availableWidth: 176
                    labels: ["سریال", "فیلم"]
                    selectedIndex: formController.selectedTypeIndex
                    segmentWidth: 88
                    barColor: "transparent"
                    activeForegroundColor: "white"
                    inactiveForegroundColor: "white"
                    textDirection: Qt.LeftToRight
                    onChosen: index => formController.selectedTypeIndex = index
                }
            }
            Row {
                width: parent.width
                height: 48
                spacing: 12
                readonly property real unit: (width - spacing) / 3
                Rectangle {
                    objectName: "cancelRequestButton"
                    width: parent.unit
                    height: parent.height
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: StyleConstants.orange
                    Text {
                        anchors.centerIn: parent
                        text: "بیخیال"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textCardBody
                    }
                    TapHandler {
                        enabled: !formController.isSubmitting
                        onTapped: dialog.close()
                    }
                }
                Rectangle {
                    objectName: "sendRequestButton"
                    width: parent.unit * 2
                    height: parent.height
                    radius: 12
                    color: StyleConstants.orange
                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 26
                        height: 26
                        running: formController.isSubmitting
                        visible: running
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !formController.isSubmitting
                        text: "ارسال درخواست"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textCardHeading
                    }
                    TapHandler {
                        enabled: !formController.isSubmitting
                        onTapped: formController.submit()
                    }
                }
            }
        }
    }
}
