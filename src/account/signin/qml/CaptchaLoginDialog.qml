import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The captcha that completes a sign-in, as a modal dialog that a click outside does
// not close. Each opening starts afresh; `finished` carries the user id of a
// successful sign-in, and closing any other way reports nothing. The captcha image
// is a plain Image without caching: it never reaches the disk image cache.
FormDialog {
    id: dialog
    objectName: "captchaDialog"
    property string userName
    property string password
    signal finished(string userId)

    function openFor(name, secret) {
        userName = name;
        password = secret;
        open();
    }
    function closeWithout() {
        if (dialog.shownCard)
            dialog.shownCard.controller.close();
        close();
    }

    preferredWidth: 400
    // A plain fade, without the other forms' zoom.
    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 200
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 150
        }
    }
    onClosed: if (dialog.shownCard)
        dialog.shownCard.controller.close()

    cardComponent: FormCard {
        objectName: "captchaCard"
        glow: true
        readonly property CaptchaLoginController controller: captchaController
        implicitHeight: Math.min(content.implicitHeight + 48, dialog.parent ? dialog.parent.height - 48 : content.implicitHeight + 48)

        CaptchaLoginController {
            id: captchaController
            userName: dialog.userName
            password: dialog.password
            onSucceeded: userId => {
                dialog.close();
                dialog.finished(userId);
            }
        }
        // The first captcha once the dialog is up.
        Timer {
            interval: 0
            running: true
            onTriggered: captchaController.loadCaptcha()
        }

        Flickable {
            anchors.fill: parent
            anchors.margins: 24
            clip: true
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: content
                width: parent.width

                Item {
                    width: parent.width
                    height: 36
                    StyledText {
                        objectName: "captchaTitle"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "textYekanTitleBoldLight"
                        text: "کد امنیتی"
                    }
                    Rectangle {
                        objectName: "captchaCloseButton"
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
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: dialog.closeWithout()
                        }
                    }
                }
                Item {
                    width: 1
                    height: 16
                }
                StyledText {
                    anchors.left: parent.left
                    textStyle: "textYekanDescription"
                    text: "کد نمایش داده شده در تصویر را وارد کنید"
                }
                Item {
                    width: 1
                    height: 20
                }

                Rectangle {
                    id: box
                    objectName: "captchaBox"
                    width: parent.width
                    height: 72
                    radius: 20
                    color: StyleConstants.dark
                    border.width: 1
                    border.color: StyleConstants.outline
                    clip: true

                    ArcSpinner {
                        objectName: "captchaLoading"
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        visible: captchaController.loading
                    }
                    Column {
                        anchors.centerIn: parent
                        visible: !captchaController.loading && captchaController.errorText !== ""
                        spacing: 8
                        StyledText {
                            objectName: "captchaError"
                            anchors.horizontalCenter: parent.horizontalCenter
                            textStyle: "textYekanDescription"
                            text: captchaController.errorText
                        }
                        Row {
                            objectName: "captchaReload"
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 4
                            EvaIcon {
                                name: "refresh-outline"
                                size: 18
                                color: StyleConstants.orange
                            }
                            StyledText {
                                textStyle: "textButtonPrimaryColorYekanSmall"
                                text: "بارگذاری مجدد"
                            }
                            TapHandler {
                                onTapped: captchaController.loadCaptcha()
                            }
                        }
                    }
                    Item {
                        anchors.fill: parent
                        visible: !captchaController.loading && captchaController.errorText === ""
                        Image {
                            id: picture
                            objectName: "captchaImage"
                            anchors.fill: parent
                            anchors.margins: 1
                            fillMode: Image.PreserveAspectFit
                            cache: false
                            asynchronous: true
                            // Decoded no larger than the box, whatever size the picture declares.
                            sourceSize: Qt.size(box.width * Screen.devicePixelRatio, box.height * Screen.devicePixelRatio)
                            // A server that never answers fails the picture after the service's own time-out.
                            property bool timedOut: false
                            readonly property url wanted: captchaController.imageUrl
                            onWantedChanged: timedOut = false
                            source: timedOut ? "" : wanted
                            Timer {
                                running: picture.status === Image.Loading
                                interval: captchaController.imageTimeoutMs
                                onTriggered: picture.timedOut = true
                            }
                        }
                        ArcSpinner {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            visible: picture.status === Image.Loading
                            progress: picture.progress > 0 ? picture.progress : -1
                        }
                        Column {
                            objectName: "captchaImageFailed"
                            anchors.centerIn: parent
                            visible: picture.status === Image.Error || picture.timedOut
                            spacing: 8
                            EvaIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "slash-outline"
                                size: 32
                                color: StyleConstants.alpha("white", 0.6)
                            }
                            StyledText {
                                textStyle: "textCaptionSemiWhite"
                                text: "بارگذاری تصویر ناموفق"
                            }
                        }
                        Rectangle {
                            objectName: "captchaRefresh"
                            anchors.top: parent.top
                            anchors.topMargin: 8
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            width: 36
                            height: 36
                            radius: 8
                            color: StyleConstants.alpha(StyleConstants.panelLight, 0.9)
                            EvaIcon {
                                anchors.centerIn: parent
                                name: "refresh-outline"
                                size: 20
                                color: StyleConstants.orange
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: captchaController.loadCaptcha()
                            }
                        }
                    }
                }
                Item {
                    width: 1
                    height: 20
                }

                Item {
                    width: parent.width
                    height: 56 + 12
                    TextField {
                        id: codeField
                        objectName: "captchaField"
                        anchors.fill: parent
                        anchors.topMargin: 12
                        focus: true
                        padding: 16
                        horizontalAlignment: TextInput.AlignHCenter
                        LayoutMirroring.enabled: false // the code reads left to right
                        color: "white"
                        font: StyleConstants.textYekanNormalLight
                        placeholderText: "کد امنیتی را وارد کنید"
                        placeholderTextColor: StyleConstants.hint
                        inputMethodHints: Qt.ImhNoPredictiveText
                        text: captchaController.captcha
                        onTextChanged: captchaController.captcha = text
                        onAccepted: captchaController.submit()
                        background: Rectangle {
                            color: "transparent"
                            radius: codeField.activeFocus ? 16 : 20
                            border.width: 1
                            border.color: codeField.activeFocus ? StyleConstants.orange : StyleConstants.outline
                        }
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        y: 12 - height / 2
                        text: "کد امنیتی"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textIranSansDescriptionNormal
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -4
                            z: -1
                            color: StyleConstants.panel
                        }
                    }
                }
                Item {
                    width: 1
                    height: 24
                }

                Row {
                    width: parent.width
                    spacing: 16
                    Rectangle {
                        objectName: "captchaCancel"
                        width: (parent.width - 16) / 2
                        height: 48
                        radius: 20
                        color: "transparent"
                        border.width: 1
                        border.color: StyleConstants.outline
                        opacity: captchaController.submitting ? 0.5 : 1
                        StyledText {
                            anchors.centerIn: parent
                            textStyle: "textYekanDescription"
                            text: "بیخیال"
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !captchaController.submitting
                            cursorShape: Qt.PointingHandCursor
                            onClicked: dialog.closeWithout()
                        }
                    }
                    Rectangle {
                        objectName: "captchaConfirm"
                        width: (parent.width - 16) / 2
                        height: 48
                        radius: 20
                        color: StyleConstants.orange
                        StyledText {
                            anchors.centerIn: parent
                            visible: !captchaController.submitting
                            textStyle: "textYekanDescription"
                            color: StyleConstants.dark
                            text: "تایید"
                        }
                        ArcSpinner {
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            visible: captchaController.submitting
                            color: StyleConstants.dark
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !captchaController.submitting
                            cursorShape: Qt.PointingHandCursor
                            onClicked: captchaController.submit()
                        }
                    }
                }
            }
        }
    }
}
