import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The first route: intro animation and version while the bootstrap runs, the error
// view when the home payload failed, and the version gate's dialogs.
Rectangle {
    id: page
    color: StyleConstants.dark

    SplashController {
        id: controller
    }

    WindowStrip {
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
        }
    }

    Component.onCompleted: {
        controller.logLine("build() called");
        controller.logLine("building the splash page");
        controller.watchFrames(shownIn);
    }

    // The bootstrap starts once the first frame is on screen.
    readonly property QtObject shownIn: page.Window.window
    onShownInChanged: controller.watchFrames(shownIn)
    Connections {
        target: controller
        function onFirstFrameDrawn() {
            if (intro.source.toString() === "")
                intro.setSource(LottieStart.view, {
                        "source": "qrc:/assets/anims/intro.json",
                        "frameRate": 60
                    });
        }
    }
    Column {
        objectName: "splashContent"
        visible: !controller.errorShown
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 0

        Item {
            width: parent.width
            height: page.height / 4

            // The animation engine loads once the first frame is on screen.
            Loader {
                id: intro
                readonly property bool failed: status === Loader.Error || (item !== null && item.failed)
                anchors.centerIn: parent
                height: parent.height
                width: parent.height
                asynchronous: true
                onLoaded: controller.logLine("intro animation: assets/anims/intro.json")
                onFailedChanged: {
                    if (failed)
                        controller.logLine("intro animation failed to load; showing a placeholder");
                }
            }
            EvaIcon {
                anchors.centerIn: parent
                visible: intro.failed
                name: "play-circle-outline"
                font.pixelSize: 64
                color: "white"
            }
        }
        Item {
            width: 1
            height: 80
        }
        StyledText {
            objectName: "versionText"
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: "textYekanNormalLight"
            text: controller.versionText
        }
    }

    Column {
        objectName: "splashError"
        visible: controller.errorShown
        anchors.centerIn: parent
        spacing: 32
        padding: 32

        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: "textYekanNormalLight"
            text: "خطای ناشناخته از سرور"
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
            onClicked: controller.retry()
        }
    }

    Dialog {
        id: updateDialog
        objectName: "updateDialog"
        anchors.centerIn: parent
        // Dimmed but not modal, so the window's strip above stays in reach.
        modal: false
        dim: true
        closePolicy: Popup.NoAutoClose
        visible: controller.dialog !== SplashController.NoDialog
        title: ""
        header: StyledText {
            padding: 16
            textStyle: "textYekanTitleBold"
            text: "نسخه جدید موجود و آماده دانلود می باشد"
        }
        footer: Row {
            spacing: 8
            padding: 8
            Button {
                objectName: "laterButton"
                flat: true
                contentItem: StyledText {
                    textStyle: "textButtonPrimaryColorYekan"
                    text: controller.dialog === SplashController.CompulsoryUpdate ? "بیخیال ( خروج )" : "بیخیال"
                }
                onClicked: controller.dialog === SplashController.CompulsoryUpdate ? controller.exitProgram() : controller.skipUpdate()
            }
            Button {
                objectName: "updateButton"
                flat: true
                contentItem: StyledText {
                    textStyle: "textButtonPrimaryColorYekan"
                    text: "بروزرسانی"
                }
                onClicked: controller.update()
            }
        }
    }
}
