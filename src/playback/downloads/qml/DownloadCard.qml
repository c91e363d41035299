import QtQuick
import Kivorel.Core

// One task, laid out left to right whatever the reading direction.
Rectangle {
    id: card
    required property string url
    required property string fileName
    required property string imageUrl
    required property string sizeText
    required property string speed
    required property string remaining
    required property double progress
    required property string percent
    required property bool finished
    required property bool paused
    required property bool failed
    required property string failure
    property real screenWidth: 1200
    signal deleteAsked(string url)
    signal pauseToggled(string url)
    signal openAsked(string url)

    objectName: "downloadCard_" + fileName
    height: 122
    radius: 16
    color: StyleConstants.panel
    // A task reads left to right whatever the reading direction: the controls, then the name.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 24
        Image {
            objectName: "deleteButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            source: "qrc:/assets/image/delete-download.svg"
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.deleteAsked(card.url)
            }
        }
        Image {
            objectName: "pauseButton"
            visible: !card.finished
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            source: card.failed ? "qrc:/assets/image/retry-download.svg" : card.paused ? "qrc:/assets/image/continue-download.svg" : "qrc:/assets/image/pause-download.svg"
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.pauseToggled(card.url)
            }
        }
        // A failed transfer says so instead of showing figures that stopped.
        Column {
            objectName: "failedState"
            visible: card.failed
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                text: "دانلود ناموفق"
                color: StyleConstants.errorRed
                font: StyleConstants.textYekanSmall
            }
            Text {
                objectName: "failureText"
                width: Math.min(implicitWidth, card.screenWidth / 5)
                elide: Text.ElideRight
                text: card.failure
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
        }
        Column {
            visible: !card.finished && !card.failed
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                text: "سرعت دانلود"
                color: StyleConstants.hint
                font: StyleConstants.textYekanSubtitle
            }
            Text {
                objectName: "speedText"
                text: card.speed
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
        }
        Column {
            visible: !card.finished && !card.failed
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                text: "زمان باقیمانده"
                color: StyleConstants.hint
                font: StyleConstants.textYekanSubtitle
            }
            Text {
                objectName: "remainingText"
                text: card.remaining
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                text: "حجم دانلود"
                color: StyleConstants.hint
                font: StyleConstants.textYekanSubtitle
            }
            Text {
                objectName: "sizeText"
                text: card.sizeText
                color: "white"
                font: StyleConstants.textIranSansDescriptionNormal
            }
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 49
            height: 49
            Image {
                objectName: "completeIcon"
                anchors.fill: parent
                visible: card.finished
                source: "qrc:/assets/image/download_complete.svg"
            }
            Canvas {
                id: ring
                anchors.fill: parent
                visible: !card.finished
                property real value: isFinite(card.progress) ? card.progress : 0
                onValueChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    ctx.lineWidth = 4;
                    ctx.strokeStyle = StyleConstants.progressTrack;
                    ctx.beginPath();
                    ctx.arc(24.5, 24.5, 21, 0, 2 * Math.PI);
                    ctx.stroke();
                    ctx.strokeStyle = StyleConstants.orange;
                    ctx.beginPath();
                    ctx.arc(24.5, 24.5, 21, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * Math.min(1, value));
                    ctx.stroke();
                }
                Text {
                    objectName: "percentText"
                    anchors.centerIn: parent
                    text: card.percent
                    color: "white"
                    font: StyleConstants.textTag
                }
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        Text {
            objectName: "fileNameText"
            anchors.verticalCenter: parent.verticalCenter
            width: card.screenWidth / 5
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            text: card.fileName
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textCardHeading
        }
        Item {
            visible: card.imageUrl !== ""
            width: 70
            height: 98
            Image {
                id: poster
                anchors.fill: parent
                source: card.imageUrl
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                // Decoded at the size shown, whatever the size of the picture sent.
                sourceSize: Qt.size(140, 196)
            }
            Image {
                visible: card.finished
                anchors.centerIn: parent
                width: 32
                height: 32
                source: "qrc:/assets/image/video-square.svg"
            }
            MouseArea {
                anchors.fill: parent
                enabled: card.finished
                cursorShape: card.finished ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: card.openAsked(card.url)
            }
        }
    }
}
