import QtQuick
import Kivorel.Core
import Kivorel.Playback

// The pre-roll advert over the whole play page, played by a player of its own, with
// its label, time and progress and, for a skippable advert, the countdown and skip.
Rectangle {
    id: overlay
    objectName: "adsOverlay"
    property string adName
    property url adVideo
    property bool skippable: false
    signal completed
    signal skipped

    color: StyleConstants.dark
    opacity: 0
    Component.onCompleted: fade.start()
    // The advert opens from a timer of the overlay's own, once the overlay stands.
    Timer {
        interval: 0
        running: true
        onTriggered: ad.start()
    }
    Component.onDestruction: ad.release()
    NumberAnimation on opacity  {
        id: fade
        running: false
        from: 0
        to: 1
        duration: 800
        easing.type: Easing.OutQuad
    }

    // Input stays with the advert.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    MpvPlayer {
        id: adPlayer
        title: overlay.adName
    }

    AdsOverlayState {
        id: ad
        objectName: "adsState"
        player: adPlayer
        name: overlay.adName
        video: overlay.adVideo
        skippable: overlay.skippable
        // Handed on after this turn: the page removes the overlay in answer.
        onCompleted: Qt.callLater(overlay.completed)
        onSkipped: Qt.callLater(overlay.skipped)
    }

    MpvVideoItem {
        objectName: "adVideo"
        anchors.fill: parent
        player: adPlayer
        visible: ad.videoReady && !ad.loadFailed
    }

    Column {
        anchors.centerIn: parent
        visible: !ad.videoReady && !ad.loadFailed
        spacing: 16
        LoadingPlaceholder {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 150
            visible: parent.visible
        }
        Text {
            objectName: "adLoadingText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "در حال بارگذاری ویدیو..."
            textFormat: Text.PlainText
            color: StyleConstants.alpha("white", 0.8)
            font: StyleConstants.textYekanDescription
        }
    }

    Item {
        id: bar
        visible: ad.videoReady
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        height: 120
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop {
                    position: 0.0
                    color: "transparent"
                }
                GradientStop {
                    position: 0.5
                    color: StyleConstants.alpha("black", 0.6)
                }
                GradientStop {
                    position: 1.0
                    color: StyleConstants.alpha("black", 0.9)
                }
            }
        }
        Column {
            anchors {
                left: parent.left
                right: parent.right
                bottom: parent.bottom
                margins: 24
            }
            spacing: 12
            Rectangle {
                objectName: "adProgress"
                width: parent.width
                height: 4
                radius: 2
                color: StyleConstants.alpha("white", 0.3)
                Rectangle {
                    id: filled
                    height: parent.height
                    radius: 2
                    width: parent.width * Math.max(0, Math.min(1, ad.adProgress))
                    color: StyleConstants.orange
                    Behavior on width  {
                        NumberAnimation {
                            duration: 100
                        }
                    }
                }
                Rectangle {
                    visible: ad.adProgress > 0.01
                    width: 8
                    height: 8
                    radius: 4
                    color: "white"
                    x: filled.width - 4
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Item {
                width: parent.width
                height: 44
                // The label and the time at the start, the skip control at the end.
                Row {
                    anchors {
                        left: parent.left
                        verticalCenter: parent.verticalCenter
                    }
                    spacing: 12
                    Rectangle {
                        objectName: "adLabel"
                        width: adLabel.implicitWidth + 40
                        height: 28
                        radius: 14
                        color: StyleConstants.alpha(StyleConstants.orange, 0.25)
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            EvaIcon {
                                name: "volume-up-outline"
                                size: 16
                                color: StyleConstants.orange
                            }
                            Text {
                                id: adLabel
                                text: "تبلیغ"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textNote
                            }
                        }
                    }
                    Text {
                        objectName: "adTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: ad.timeText
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textNote
                    }
                }
                Item {
                    anchors {
                        right: parent.right
                        verticalCenter: parent.verticalCenter
                    }
                    width: 150
                    height: 44
                    Rectangle {
                        id: countdown
                        objectName: "adCountdown"
                        visible: overlay.skippable && !ad.canSkip
                        anchors.centerIn: parent
                        width: countdownRow.implicitWidth + 24
                        height: 40
                        radius: 20
                        color: StyleConstants.alpha("white", 0.15)
                        SequentialAnimation on scale  {
                            running: countdown.visible
                            loops: Animation.Infinite
                            NumberAnimation {
                                from: 1.0
                                to: 1.1
                                duration: 1000
                                easing.type: Easing.InOutQuad
                            }
                            NumberAnimation {
                                from: 1.1
                                to: 1.0
                                duration: 1000
                                easing.type: Easing.InOutQuad
                            }
                        }
                        Row {
                            id: countdownRow
                            anchors.centerIn: parent
                            spacing: 8
                            Item {
                                width: 24
                                height: 24
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 12
                                    color: "transparent"
                                    border.width: 2
                                    border.color: StyleConstants.alpha("white", 0.4)
                                }
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 24 * (5 - ad.secondsLeft) / 5
                                    height: width
                                    radius: width / 2
                                    color: StyleConstants.orange
                                }
                                Text {
                                    objectName: "adSeconds"
                                    anchors.centerIn: parent
                                    text: ad.secondsLeft
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font: StyleConstants.textKivorelSliderRate
                                }
                            }
                            Text {
                                text: "رد کردن تبلیغ"
                                textFormat: Text.PlainText
                                color: StyleConstants.alpha("white", 0.8)
                                font: StyleConstants.textNote
                            }
                        }
                    }
                    Rectangle {
                        id: skipButton
                        objectName: "adSkip"
                        visible: overlay.skippable && ad.canSkip
                        anchors.centerIn: parent
                        width: skipRow.implicitWidth + 28
                        height: 40
                        radius: 20
                        color: StyleConstants.orange
                        scale: visible ? 1 : 0.8
                        Behavior on scale  {
                            NumberAnimation {
                                duration: 300
                                easing.type: Easing.OutElastic
                            }
                        }
                        Row {
                            id: skipRow
                            anchors.centerIn: parent
                            spacing: 8
                            EvaIcon {
                                name: "skip-forward-outline"
                                size: 18
                            }
                            Text {
                                text: "رد کردن تبلیغ"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textBadge
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: ad.skip()
                        }
                    }
                }
            }
        }
    }
}
