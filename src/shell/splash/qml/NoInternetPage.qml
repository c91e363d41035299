import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// Shown when the service address could not be discovered; retry starts over from "/".
Rectangle {
    color: StyleConstants.dark

    WindowStrip {
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 32

        // Made only while seen and in use: a playing animation draws at every tick.
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 200
            width: 200
            active: Showing.lively
            sourceComponent: LottieView {
                source: "qrc:/assets/anims/internet.json"
                frameRate: 60
            }
        }
        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: "textYekanNormalLight"
            text: "اتصال اینترنت خود را بررسی نمایید"
        }
        Button {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            background: Rectangle {
                color: StyleConstants.orange
                radius: 4
            }
            contentItem: StyledText {
                textStyle: "textButtonLight"
                text: "تلاش مجدد"
            }
            onClicked: Navigator.replaceNamed("/")
        }
    }
}
