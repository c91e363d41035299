import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The new ticket: title, description and department, over a barrier that a click does
// not close. Each opening starts with empty fields; a ticket sent reloads the list.
FormDialog {
    id: dialog
    objectName: "ticketDialog"
    signal submitted

    openDuration: 250
    closeDuration: 200
    onClosed: if (dialog.shownCard)
        dialog.shownCard.controller.close()

    cardComponent: FormCard {
        objectName: "ticketDialogCard"
        glow: true
        readonly property TicketDialogController controller: dialogController
        implicitHeight: Math.min(content.implicitHeight + 48, dialog.parent ? dialog.parent.height - 48 : content.implicitHeight + 48)

        TicketDialogController {
            id: dialogController
            onSubmitted: {
                dialog.close();
                dialog.submitted();
            }
        }
        Component.onCompleted: dialogController.open()

        Flickable {
            anchors.fill: parent
            anchors.margins: 24
            clip: true
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: content
                width: parent.width
                spacing: 0

                Item {
                    width: parent.width
                    height: 36
                    StyledText {
                        objectName: "ticketDialogTitle"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "textYekanTitleBoldLight"
                        text: "تیکت ها"
                    }
                    Rectangle {
                        objectName: "ticketDialogClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        radius: 16
                        color: StyleConstants.panelLight
                        EvaIcon {
                            anchors.centerIn: parent
                            name: "close-outline"
                            size: 20
                            color: StyleConstants.hint
                        }
                        TapHandler {
                            onTapped: dialog.close()
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                }
                Item {
                    width: 1
                    height: 20
                }
                KivorelTextFields {
                    id: titleField
                    objectName: "ticketTitleField"
                    width: parent.width
                    icon: "edit-outline"
                    title: "عنوان تیکت"
                    subtitle: "عنوان تیکت را بنویسید"
                }
                Item {
                    width: 1
                    height: 16
                }
                KivorelTextFields {
                    id: descriptionField
                    objectName: "ticketDescriptionField"
                    width: parent.width
                    title: "توضیحات"
                    subtitle: "توضیحات را اینجا بنویسید"
                    minLines: 3
                    maxLines: 3
                }
                Item {
                    width: 1
                    height: 20
                }
                StyledText {
                    anchors.left: parent.left
                    textStyle: "textYekanDescription"
                    text: "دپارتمان تیکت را انتخاب کنید"
                }
                Item {
                    width: 1
                    height: 12
                }
                Item {
                    id: chooserRoom
                    width: parent.width
                    height: dialogController.departmentsState === TicketDialogController.Loading ? 3 : dialogController.departmentsState === TicketDialogController.Ready ? 40 : 0
                    ProgressBar {
                        anchors.fill: parent
                        visible: dialogController.departmentsState === TicketDialogController.Loading
                        indeterminate: true
                        background: Rectangle {
                            color: StyleConstants.divider
                        }
                        contentItem: Rectangle {
                            color: StyleConstants.orange
                        }
                    }
                    SegmentedToggle {
                        objectName: "departmentToggle"
                        visible: dialogController.departmentsState === TicketDialogController.Ready
                        anchors.centerIn: parent
                        labels: dialogController.departmentLabels
                        selectedIndex: Math.max(0, Math.min(dialogController.selectedDepartmentIndex, dialogController.departmentLabels.length - 1))
                        segmentWidth: dialogController.segmentWidth(chooserRoom.width, dialogController.departmentLabels.length)
                        availableWidth: chooserRoom.width
                        barColor: StyleConstants.dark
                        activeForegroundColor: "white"
                        inactiveForegroundColor: "white"
                        textDirection: Qt.LeftToRight
                        cursorShape: Qt.PointingHandCursor
                        onChosen: index => dialogController.chooseDepartment(index)
                    }
                }
                Item {
                    width: 1
                    height: 24
                }
                Row {
                    id: buttons
                    width: parent.width
                    spacing: 12
                    readonly property real share: (width - spacing) / 3
                    Rectangle {
                        objectName: "ticketCancelButton"
                        width: buttons.share
                        height: 52
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: StyleConstants.outline
                        opacity: dialogController.submitting ? 0.5 : 1
                        StyledText {
                            anchors.centerIn: parent
                            textStyle: "textButton"
                            text: "بیخیال"
                        }
                        TapHandler {
                            enabled: !dialogController.submitting
                            onTapped: dialog.close()
                        }
                    }
                    Rectangle {
                        objectName: "ticketSendButton"
                        width: buttons.share * 2
                        height: 52
                        radius: 12
                        color: dialogController.submitting ? StyleConstants.disabled : StyleConstants.orange
                        StyledText {
                            anchors.centerIn: parent
                            visible: !dialogController.submitting
                            textStyle: "textButton"
                            text: "ارسال درخواست"
                        }
                        ProgressBar {
                            anchors.centerIn: parent
                            width: parent.width - 48
                            height: 3
                            visible: dialogController.submitting
                            indeterminate: true
                            background: Rectangle {
                                color: StyleConstants.alpha("white", 0.2)
                            }
                            contentItem: Rectangle {
                                color: "white"
                            }
                        }
                        TapHandler {
                            enabled: !dialogController.submitting
                            onTapped: dialogController.submit(titleField.text, descriptionField.text)
                        }
                    }
                }
            }
        }
    }
}
