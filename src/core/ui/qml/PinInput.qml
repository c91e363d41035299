import QtQuick
import QtQuick.Controls
import Kivorel.Core

// PIN cells, left to right: the last character shows 500 ms, then a dot.
// A long press offers the clipboard's text, trimmed and cut to the cells.
Item {
    id: pin
    property int length: 4
    property string code
    property bool digits: true
    property bool hasError: false
    signal edited(string code)
    // Keys go to the cells, as after a click on them.
    function focusCells() {
        hidden.forceActiveFocus();
    }

    implicitWidth: 320
    implicitHeight: 48
    // Code cells read left to right inside the right-to-left interface.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    TextInput {
        id: hidden
        opacity: 0
        width: 1
        height: 1
        maximumLength: pin.length
        inputMethodHints: pin.digits ? Qt.ImhDigitsOnly : Qt.ImhNone
        text: pin.code
        onTextEdited: {
            pin.edited(text);
            revealLast.restart();
        }
    }
    Timer {
        id: revealLast
        interval: 500
    }

    Row {
        objectName: "pinCells"
        anchors.fill: parent
        spacing: (width - pin.length * 48) / Math.max(1, pin.length - 1)
        Repeater {
            model: pin.length
            delegate: Rectangle {
                required property int index
                readonly property bool filled: index < pin.code.length
                width: 48
                height: 48
                radius: 8
                color: "transparent"
                border.width: 2
                border.color: pin.hasError ? StyleConstants.errorRed : !pin.enabled ? StyleConstants.disabled : filled ? StyleConstants.orange : index === pin.code.length ? StyleConstants.pinCurrent : StyleConstants.pinEmpty
                Item {
                    anchors.fill: parent
                    visible: parent.filled
                    opacity: visible ? 1 : 0
                    Behavior on opacity  {
                        NumberAnimation {
                            duration: 300
                            easing.type: Easing.InOutQuad
                        }
                    }
                    readonly property bool clear: revealLast.running && index === pin.code.length - 1
                    Text {
                        anchors.centerIn: parent
                        visible: parent.clear
                        textFormat: Text.PlainText
                        text: pin.code.charAt(index)
                        font: StyleConstants.textYekanNormalLight
                        color: "white"
                    }
                    // A hidden character reads as a dot.
                    Rectangle {
                        objectName: "pinMask"
                        anchors.centerIn: parent
                        visible: !parent.clear
                        width: 10
                        height: 10
                        radius: 5
                        color: "white"
                    }
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: hidden.forceActiveFocus()
        // Only reads the clipboard: the code changes when the dialog is accepted.
        onPressAndHold: {
            const offer = PinClipboard.offer(pin.length);
            if (offer !== "") {
                pasteDialog.offer = offer;
                pasteDialog.open();
            }
        }
    }
    Dialog {
        id: pasteDialog
        objectName: "pasteCodeDialog"
        property string offer
        title: "Paste Code"
        width: 360
        modal: true
        anchors.centerIn: parent
        contentItem: Text {
            textFormat: Text.StyledText // the clipboard text is escaped above
            wrapMode: Text.Wrap
            // The dialog keeps the light style's surface: its own text colour reads on it.
            color: pasteDialog.palette.windowText
            text: "Do you want to paste this code <b><font color='" + StyleConstants.pasteOffer + "'>" + pasteDialog.offer.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</font></b> ?"
        }
        footer: DialogButtonBox {
            Button {
                objectName: "pasteCodeCancel"
                text: "Cancel"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "pasteCodeAccept"
                text: "Paste"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: pin.edited(offer)
    }
}
