import QtQuick
import QtQuick.Controls
import Kivorel.Core

// The outlined text field of every form: floating label, optional leading icon,
// eye toggle for passwords. From the start: label and icon, then the text; the eye at the end.
Item {
    id: root
    property string text
    property string title
    property string subtitle
    property string icon
    property bool isPasswordTextFiled: false
    property bool isEnable: true
    // The keyboard type, as input method hints (plain text when not given).
    property int inputType: Qt.ImhNone
    // Line counts; the field never grows past maxLines. More than one line takes Enter as a new line.
    property int minLines: 1
    property int maxLines: 1
    // Return moves to the next field; a form that sends on Return turns this off and
    // hears the key itself.
    property bool returnMovesFocus: true
    // The focus node: the form gives it the focus and watches its activeFocus.
    readonly property Item focusNode: root.maxLines > 1 ? area : input
    readonly property TextFieldState fieldState: TextFieldState {
        password: root.isPasswordTextFiled
    }

    implicitHeight: (root.maxLines > 1 ? area.height : input.implicitHeight) + 24
    implicitWidth: 320

    Rectangle {
        objectName: "fieldBox"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        color: "transparent"
        radius: root.focusNode.activeFocus ? 16 : 20
        border.width: 1
        border.color: root.focusNode.activeFocus ? StyleConstants.orange : StyleConstants.outline

        Row {
            id: lead
            objectName: "fieldIcon"
            visible: root.icon !== ""
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            EvaIcon {
                name: root.icon
                size: 20
            }
            Rectangle {
                width: 0.5
                height: 12
                color: StyleConstants.divider
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        TextArea {
            id: area
            objectName: "multiLineInput"
            visible: root.maxLines > 1
            anchors.left: lead.visible ? lead.right : parent.left
            anchors.right: eye.visible ? eye.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            FontMetrics {
                id: lineMetrics
                font: area.font
            }
            height: Math.max(root.minLines, Math.min(root.maxLines, lineCount)) * lineMetrics.height + topPadding + bottomPadding
            padding: 16
            enabled: root.isEnable && visible
            wrapMode: TextEdit.Wrap
            inputMethodHints: root.inputType
            horizontalAlignment: TextEdit.AlignLeft
            color: root.isEnable ? "white" : StyleConstants.hint
            font: StyleConstants.textYekanNormalLight
            placeholderText: root.subtitle
            placeholderTextColor: StyleConstants.hint
            background: null
            clip: true
            text: root.text
            onTextChanged: if (visible && text !== root.text)
                root.text = text
        }
        TextField {
            id: input
            objectName: "singleLineInput"
            visible: root.maxLines <= 1
            anchors.left: lead.visible ? lead.right : parent.left
            anchors.right: eye.visible ? eye.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            padding: 16
            enabled: root.isEnable && visible
            echoMode: root.fieldState.hidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: root.inputType
            text: root.text
            onTextChanged: if (visible && text !== root.text)
                root.text = text
            horizontalAlignment: TextInput.AlignLeft
            color: root.isEnable ? "white" : StyleConstants.hint
            font: StyleConstants.textYekanNormalLight
            background: null
            // The hint in its own smaller face, so a long one fits a narrow field.
            Text {
                objectName: "fieldHint"
                anchors.fill: parent
                leftPadding: input.leftPadding
                rightPadding: input.rightPadding
                LayoutMirroring.enabled: false // takes the input's resolved side as it is
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: input.effectiveHorizontalAlignment
                visible: input.length === 0 && input.preeditText === ""
                text: root.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideLeft
                color: StyleConstants.hint
                font: StyleConstants.textFieldHint
            }
            Keys.onReturnPressed: event => {
                if (root.returnMovesFocus)
                    nextItemInFocusChain().forceActiveFocus();
                else
                    event.accepted = false;
            }
        }
        EvaIcon {
            id: eye
            objectName: "fieldEye"
            visible: root.isPasswordTextFiled
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: root.fieldState.hidden ? "eye-outline" : "eye-off-outline"
            size: 20
            color: StyleConstants.hint
            MouseArea {
                anchors.fill: parent
                onClicked: root.fieldState.toggle()
            }
        }
        Text {
            objectName: "fieldLabel"
            anchors.left: parent.left
            anchors.leftMargin: 20
            y: -height / 2
            text: root.title
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanNormalLight // the label always floats
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                z: -1
                color: StyleConstants.panelLight
            }
        }
    }
}
