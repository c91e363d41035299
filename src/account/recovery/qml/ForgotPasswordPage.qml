import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// Password recovery: the user name or e-mail, then the code sheet with the new password.
Rectangle {
    id: page
    objectName: "forgotPasswordPage"
    color: Theme.background

    ForgotPasswordController {
        id: controller
        onOpenSheet: {
            sheetContent.active = false;
            sheetContent.active = true;
            controller.sheetShown = true;
            sheet.open();
        }
        onCloseSheet: sheet.close()
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: Theme.background
        Text {
            objectName: "forgotTitle"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "فراموشی رمز عبور"
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textButton
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: Math.max(height, column.implicitHeight)
        clip: true

        Column {
            id: column
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 32

            // Made only while seen and in use: a playing animation draws at every tick.
            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 200
                active: Showing.lively
                sourceComponent: LottieView {
                    source: "qrc:/assets/anims/login.json"
                }
            }
            Text {
                id: heading
                anchors.horizontalCenter: parent.horizontalCenter
                text: "فراموشی رمز عبور"
                textFormat: Text.PlainText
                color: "white"
                font.family: StyleConstants.textSubtitle.family
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                opacity: 0
                SequentialAnimation on opacity  {
                    running: true
                    PauseAnimation {
                        duration: 350
                    }
                    NumberAnimation {
                        to: 1
                        duration: 300
                    }
                }
            }
            KivorelTextFields {
                id: field
                objectName: "forgotField"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 320
                title: "نام کاربری یا ایمیل"
                subtitle: "نام کاربری یا آدرس ایمیل را وارد کنید"
                icon: "email-outline"
                inputType: Qt.ImhEmailCharactersOnly
                opacity: 0
                SequentialAnimation on opacity  {
                    running: true
                    PauseAnimation {
                        duration: 400
                    }
                    NumberAnimation {
                        to: 1
                        duration: 300
                    }
                }
            }
            ActionIconButton {
                objectName: "forgotButton"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "بازیابی رمز عبور"
                opacity: 0
                SequentialAnimation on opacity  {
                    running: true
                    PauseAnimation {
                        duration: 450
                    }
                    NumberAnimation {
                        to: 1
                        duration: 300
                    }
                }
                onPressed: controller.requestCode(field.text)
            }
            Item {
                width: 1
                height: 1
            }
        }
    }

    // The code sheet, made anew for each opening: a resend starts from empty fields.
    Popup {
        id: sheet
        objectName: "codeSheet"
        parent: Overlay.overlay
        modal: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        width: parent ? Math.min(parent.width, 560) : 0
        height: parent ? Math.min(parent.height * 0.85, 620) : 0
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height : 0
        padding: 24
        onClosed: {
            controller.sheetShown = false;
            sheetContent.active = false;
        }
        enter: Transition {
            NumberAnimation {
                property: "y"
                from: sheet.parent ? sheet.parent.height : 0
                duration: 250
                easing.type: Easing.OutCubic
            }
        }
        background: Rectangle {
            color: StyleConstants.panelLight
            radius: 16
            Rectangle {
                anchors {
                    horizontalCenter: parent.horizontalCenter
                    top: parent.top
                    topMargin: 8
                }
                width: 40
                height: 4
                radius: 2
                color: StyleConstants.hint
            }
        }
        contentItem: Loader {
            id: sheetContent
            // A popup lies on the window's overlay, outside the page tree: it reads the
            // way the page reads.
            LayoutMirroring.enabled: page.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            active: false
            sourceComponent: VerifyCode {
                objectName: "verifyCode"
                clip: true
                hasError: false
                codeLength: 4
                onResendRequested: controller.resend(field.text)
                onSubmitted: (code, password) => controller.submit(field.text, code, password)
            }
        }
    }
}
