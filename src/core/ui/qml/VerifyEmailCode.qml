import QtQuick
import Kivorel.Core

// The e-mail confirmation code sheet; the page handles submitted.
Column {
    id: sheet
    property alias codeLength: state_.codeLength
    readonly property VerifyEmailCodeState sheetState: VerifyEmailCodeState {
        id: state_
    }
    signal submitted(string code)
    spacing: 16
    Component.onCompleted: state_.submitted.connect(submitted)
    function focusCode() {
        pin.focusCells();
    }

    Text {
        text: "کد تایید به ایمیل شما ارسال گردید"
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textSubtitle
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Text {
        text: "پس از دریافت کد اینجا وارد نمایید"
        textFormat: Text.PlainText
        color: StyleConstants.hint
        font: StyleConstants.textCaptionSemiWhite
        anchors.horizontalCenter: parent.horizontalCenter
    }
    PinInput {
        id: pin
        objectName: "emailPinInput"
        anchors.horizontalCenter: parent.horizontalCenter
        length: state_.codeLength
        digits: false
        code: state_.code
        onEdited: code => state_.code = code
    }
    ActionIconButton {
        objectName: "emailCodeConfirm"
        anchors.horizontalCenter: parent.horizontalCenter
        label: "تایید"
        interactive: state_.canConfirm
        opacity: state_.canConfirm ? 1 : 0.5
        onPressed: if (state_.canConfirm)
            state_.confirm()
    }
}
