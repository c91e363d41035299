import QtQuick
import Kivorel.Core

// The two new-password fields of the password forms.
Column {
    id: fields
    property string icon
    readonly property string password: first.text
    readonly property string repeated: second.text
    spacing: 8
    KivorelTextFields {
        id: first
        objectName: "newPasswordField"
        width: parent.width
        title: "رمز عبور جدید"
        subtitle: "رمز عبور جدید را وارد نمایید"
        icon: fields.icon
        isPasswordTextFiled: true
        inputType: Qt.ImhHiddenText | Qt.ImhSensitiveData
    }
    KivorelTextFields {
        id: second
        objectName: "repeatPasswordField"
        width: parent.width
        title: "تکرار رمز عبور جدید"
        subtitle: "تکرار رمز عبور جدید را وارد نمایید"
        icon: fields.icon
        isPasswordTextFiled: true
        inputType: Qt.ImhHiddenText | Qt.ImhSensitiveData
    }
}
