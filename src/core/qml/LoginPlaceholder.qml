import QtQuick
import Kivorel.Core

// Shown where a section needs a signed-in user; the button runs onLogin.
Column {
    id: root
    signal login
    spacing: 0

    // Made only while seen and in use: a playing animation asks for a frame at every tick
    // even when hidden, and a signed-in page keeps this placeholder hidden for good.
    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        active: root.Showing.lively
        sourceComponent: LottieView {
            source: "qrc:/assets/anims/login.json"
        }
    }
    StyledText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        textStyle: "textYekanTitleBoldLight"
        text: AppLocalizations.loginNeededText
    }
    Item {
        width: 1
        height: 16
    }
    ActionIconButton {
        anchors.horizontalCenter: parent.horizontalCenter
        label: AppLocalizations.loginButtonText
        onPressed: root.login()
    }
}
