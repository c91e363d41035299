import QtQuick
import Kivorel.Core

// The password-recovery code sheet; the page handles resendRequested and submitted.
Flickable {
    id: sheet
    property bool hasError: false
    property alias codeLength: state_.codeLength
    readonly property VerifyCodeState sheetState: VerifyCodeState {
        id: state_
    }
    // The theme's error red is too dark to read on the sheet.
    readonly property color errorText: StyleConstants.errorRed
    signal resendRequested
    signal submitted(string code, string password)

    contentHeight: column.implicitHeight
    implicitHeight: column.implicitHeight
    Component.onCompleted: {
        state_.resendRequested.connect(resendRequested);
        state_.submitted.connect(submitted);
    }
    Component.onDestruction: state_.stop()

    Column {
        id: column
        width: sheet.width
        spacing: 16
        Text {
            objectName: "sheetTitle"
            text: "فراموشی رمز عبور"
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textSubtitle
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "sheetError"
            visible: sheet.hasError
            text: "خطایی رخ داد! مجدد امتحان نمایید"
            textFormat: Text.PlainText
            color: sheet.errorText
            font: StyleConstants.textCaption
            anchors.horizontalCenter: parent.horizontalCenter
        }
        PinInput {
            objectName: "pinInput"
            anchors.horizontalCenter: parent.horizontalCenter
            length: state_.codeLength
            code: state_.code
            onEdited: code => state_.code = code
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                text: AppLocalizations.count_down(state_.countdown)
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanNormalLight
            }
            Text {
                text: "ارسال مجدد"
                textFormat: Text.PlainText
                color: state_.resendEnabled ? StyleConstants.orange : StyleConstants.disabled
                font: StyleConstants.textButtonPrimaryColorYekan
                MouseArea {
                    anchors.fill: parent
                    enabled: state_.resendEnabled
                    onClicked: state_.resend()
                }
            }
        }
        KivorelTextFields {
            id: password
            width: parent.width
            icon: "lock-outline"
            title: "رمز عبور جدید"
            subtitle: "رمز عبور جدید را وارد نمایید"
            isPasswordTextFiled: true
            opacity: 0
            NumberAnimation on opacity  {
                to: 1
                duration: 400
            }
        }
        KivorelTextFields {
            id: repeat
            width: parent.width
            icon: "lock-outline"
            title: "تکرار رمز عبور جدید"
            subtitle: "تکرار رمز عبور جدید را وارد نمایید"
            isPasswordTextFiled: true
            opacity: 0
            NumberAnimation on opacity  {
                to: 1
                duration: 400
            }
        }
        Text {
            objectName: "mismatchError"
            visible: state_.mismatch
            text: "رمز عبور وارد شده یکسان نیست"
            textFormat: Text.PlainText
            color: sheet.errorText
            font: StyleConstants.textCaption
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            visible: state_.emptyPassword
            text: "رمز عبور جدید را وارد نمایید"
            textFormat: Text.PlainText
            color: sheet.errorText
            font: StyleConstants.textCaption
            anchors.horizontalCenter: parent.horizontalCenter
        }
        ActionIconButton {
            visible: state_.canConfirm
            anchors.horizontalCenter: parent.horizontalCenter
            label: "تایید"
            onPressed: state_.confirm(password.text, repeat.text)
        }
    }
}
