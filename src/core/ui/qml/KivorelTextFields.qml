import QtQuick
import QtQuick.Controls
import Kivorel.Core

// The outlined text field of every form: floating label, optional leading icon,
// eye toggle for passwords.
Item {
    id: root
    property alias text: input.text
    property string title
    property string subtitle
    property string icon
    property bool isPasswordTextFiled: false
    property bool isEnable: true
    property int inputMethodHints: Qt.ImhNone
    readonly property TextFieldState fieldState: TextFieldState { password: root.isPasswordTextFiled }

    implicitHeight: input.implicitHeight + 24
    implicitWidth: 320

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 16; anchors.rightMargin: 16
        anchors.topMargin: 8
        color: "transparent"
        radius: input.activeFocus ? 16 : 20
        border.width: 1
        border.color: input.activeFocus ? StyleConstants.orange : StyleConstants.outline

        Row {
            id: lead
            visible: root.icon !== ""
            anchors.right: parent.right; anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            layoutDirection: Qt.RightToLeft
            EvaIcon { name: root.icon; size: 20 }
            Rectangle { width: 0.5; height: 12; color: StyleConstants.divider; anchors.verticalCenter: parent.verticalCenter }
        }
        TextField {
            id: input
            anchors.left: eye.visible ? eye.right : parent.left
            anchors.right: lead.visible ? lead.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            padding: 16
            enabled: root.isEnable
            echoMode: root.fieldState.hidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: root.inputMethodHints
            horizontalAlignment: TextInput.AlignRight
            color: root.isEnable ? "white" : StyleConstants.hint
            font: StyleConstants.fontOf("IranSansMedium", 16)
            placeholderText: root.subtitle
            placeholderTextColor: StyleConstants.hint
            background: null
            Keys.onReturnPressed: nextItemInFocusChain().forceActiveFocus()
        }
        EvaIcon {
            id: eye
            visible: root.isPasswordTextFiled
            anchors.left: parent.left; anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: root.fieldState.hidden ? "eye-outline" : "eye-off-outline"
            size: 20
            color: StyleConstants.hint
            MouseArea { anchors.fill: parent; onClicked: root.fieldState.toggle() }
        }
        Text {
            anchors.right: parent.right; anchors.rightMargin: 20
            y: -height / 2
            text: root.title
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.fontOf("IranSansMedium", 13)
            Rectangle { anchors.fill: parent; anchors.margins: -4; z: -1; color: StyleConstants.panelLight }
        }
    }
}
