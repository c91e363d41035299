import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// Sign-in by code: signed in, the code to scan or type on another device; signed
// out, the field for a code from the service's site.
Rectangle {
    id: page
    objectName: "easyLoginPage"
    property bool isLoggedIn: false
    color: Theme.background

    EasyLoginController {
        id: controller
        isLoggedIn: page.isLoggedIn
    }
    // The first load, once per opening.
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }

    Loader {
        anchors.fill: parent
        sourceComponent: page.isLoggedIn ? qrView : enterCodeView
    }

    Component {
        id: qrView
        Item {
            LoadingPlaceholder {
                anchors.centerIn: parent
                visible: controller.qrStatus === EasyLoginController.Waiting
            }
            Text {
                objectName: "qrMessage"
                anchors.centerIn: parent
                width: parent.width - 64
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: controller.qrStatus === EasyLoginController.Failed || controller.qrStatus === EasyLoginController.Empty
                text: controller.qrStatus === EasyLoginController.Failed ? controller.failureText : "خطای ناشناخته از سرور"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanDescription
            }
            Flickable {
                anchors.fill: parent
                anchors.leftMargin: 32
                anchors.rightMargin: 32
                visible: controller.qrStatus === EasyLoginController.Ready
                contentHeight: Math.max(height, qrColumn.implicitHeight)
                clip: true
                Column {
                    id: qrColumn
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    Item {
                        width: 1
                        height: 32
                    }
                    // Made only while seen and in use: a playing animation draws at every tick.
                    Loader {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 160
                        height: 160
                        active: Showing.lively
                        sourceComponent: LottieView {
                            source: "qrc:/assets/anims/login.json"
                        }
                    }
                    Item {
                        width: 1
                        height: 16
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "در اپلیکیشن کیورل کد زیر را اسکن یا وارد نمایید"
                        textFormat: Text.PlainText
                        color: StyleConstants.alpha("white", 0.7)
                        lineHeight: 1.4
                        font: StyleConstants.textSubtitle
                    }
                    Item {
                        width: 1
                        height: 32
                    }
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: box.width
                        height: box.height
                        // The glow: accent orange at 8 %, fading out over 24 around the box.
                        Repeater {
                            model: 6
                            Rectangle {
                                required property int index
                                readonly property real spread: (index + 1) * 4
                                anchors.centerIn: parent
                                width: box.width + 2 * spread
                                height: box.height + 2 * spread
                                radius: 32 + spread
                                color: "transparent"
                                border.width: 4
                                border.color: StyleConstants.alpha(StyleConstants.orange, 0.08 * (1 - index / 6))
                            }
                        }
                        Rectangle {
                            id: box
                            objectName: "qrBox"
                            width: 180 + 32
                            height: 180 + 32
                            radius: 32
                            color: StyleConstants.panel
                            border.width: 1
                            border.color: StyleConstants.divider
                            Rectangle {
                                anchors.centerIn: parent
                                width: 180
                                height: 180
                                radius: 20
                                clip: true
                                color: "white"
                                QrCodeView {
                                    objectName: "qrCode"
                                    anchors.fill: parent
                                    content: controller.code
                                    Accessible.name: "qr code"
                                    Accessible.role: Accessible.Graphic
                                }
                            }
                        }
                    }
                    Item {
                        width: 1
                        height: 24
                    }
                    Rectangle {
                        objectName: "codeChip"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: chipText.implicitWidth + 32
                        height: chipText.implicitHeight + 16
                        radius: 8
                        color: StyleConstants.panelLight
                        Text {
                            id: chipText
                            objectName: "codeChipText"
                            anchors.centerIn: parent
                            text: controller.code
                            textFormat: Text.PlainText
                            color: StyleConstants.alpha("white", 0.7)
                            font.family: "JetBrains Mono Medium" // the bundled 500 face
                            font.pixelSize: 15
                            font.weight: Font.Medium
                            font.letterSpacing: 6
                        }
                    }
                    Item {
                        width: 1
                        height: 48
                    }
                }
            }
        }
    }

    Component {
        id: enterCodeView
        Flickable {
            contentHeight: Math.max(height, entry.implicitHeight + 64 + Qt.inputMethod.keyboardRectangle.height)
            clip: true
            Column {
                id: entry
                width: Math.min(400, parent.width - 64)
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(32, (parent.height - implicitHeight) / 2)
                // Made only while seen and in use: a playing animation draws at every tick.
                Loader {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 140
                    height: 140
                    active: Showing.lively
                    sourceComponent: LottieView {
                        source: "qrc:/assets/anims/login.json"
                    }
                }
                Item {
                    width: 1
                    height: 24
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "کد دریافتی از از سایت یا سایر اپلیکیشن ها را وارد نمایید"
                    textFormat: Text.PlainText
                    color: StyleConstants.alpha("white", 0.7)
                    lineHeight: 1.5
                    font: StyleConstants.textYekanTitleBoldLight
                }
                Item {
                    width: 1
                    height: 40
                }
                Rectangle {
                    width: parent.width
                    height: codeField.implicitHeight
                    radius: 16
                    color: StyleConstants.panel
                    border.width: 1
                    border.color: StyleConstants.divider
                    TextField {
                        id: codeField
                        objectName: "codeField"
                        anchors.fill: parent
                        LayoutMirroring.enabled: false // the code reads left to right
                        leftPadding: 24
                        rightPadding: 24
                        topPadding: 20
                        bottomPadding: 20
                        background: null
                        maximumLength: 6
                        horizontalAlignment: TextInput.AlignHCenter
                        color: "white"
                        font.family: "monospace"
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        font.letterSpacing: 4
                        // The style hides a centred placeholder under focus, and this field has it at once.
                        Text {
                            objectName: "codeHint"
                            anchors.fill: parent
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            visible: codeField.length === 0 && codeField.preeditText === ""
                            text: "••••••"
                            textFormat: Text.PlainText
                            color: StyleConstants.alpha("white", 0.5)
                            font.pixelSize: 18
                            font.letterSpacing: 4
                        }
                        Component.onCompleted: forceActiveFocus()
                        onAccepted: controller.submitCode(text)
                    }
                }
                Item {
                    width: 1
                    height: 32
                }
                Rectangle {
                    objectName: "confirmCodeButton"
                    width: parent.width
                    height: 17.6 * 2 + 24
                    radius: 16
                    color: StyleConstants.orange
                    opacity: controller.submitting ? 0.8 : 1
                    Text {
                        anchors.centerIn: parent
                        visible: !controller.submitting
                        text: "تایید"
                        textFormat: Text.PlainText
                        color: StyleConstants.dark
                        font.family: StyleConstants.textCardHeading.family
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: controller.submitting
                        running: visible
                        width: 22
                        height: 22
                        palette.dark: StyleConstants.dark
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !controller.submitting
                        cursorShape: Qt.PointingHandCursor
                        onClicked: controller.submitCode(codeField.text)
                    }
                }
            }
        }
    }
}
