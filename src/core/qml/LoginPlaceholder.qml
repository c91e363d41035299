import QtQuick
import Kivorel.Core

// Shown where a section needs a signed-in user; the button runs onLogin.
Column {
    id: root
    signal login()
    spacing: 0

    LottieView {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 200
        source: "qrc:/assets/anims/login.json"
    }
    StyledText {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        textStyle: "textYekanTitleBoldLight"
        text: AppLocalizations.loginNeededText
    }
    Item { width: 1; height: 16 }
    ActionIconButton {
        anchors.horizontalCenter: parent.horizontalCenter
        label: AppLocalizations.loginButtonText
        onPressed: root.login()
    }
}
