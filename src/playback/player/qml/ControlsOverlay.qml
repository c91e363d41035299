import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Playback

// Controls over the video of the play and trailer pages. Rows run right to
// left, as the whole window does; the seek bar and speed slider run left to
// right. All state and timing is ControlsOverlayState's; this file only lays
// out and forwards input.
Item {
    id: root
    property string title
    property string episodeLabel
    property string qualityLabel
    property bool isSeries: false
    property bool hasNextEpisode: false
    property bool hasPreviousEpisode: false
    property bool isTrailer: false
    property string playType
    property var qualities: []
    property MediaPlayer player
    property MpvVideoItem videoItem
    // The page's cursor rests hidden: the overlay's areas show no cursor.
    property bool cursorHidden: false

    signal openSettings
    signal showSeasons
    signal nextEpisode
    signal previousEpisode
    signal qualitySelected(string entry)
    signal backRequested

    readonly property ControlsOverlayState controls: overlay
    readonly property bool shown: overlay.controlsVisible

    ControlsOverlayState {
        id: overlay
        player: root.player
        qualityLabel: root.qualityLabel
        playType: root.playType
        qualities: root.qualities
        onQualitySelected: entry => root.qualitySelected(entry)
        onBackRequested: root.backRequested()
        Component.onCompleted: {
            fullScreen = root.windowFullScreen();
            watchPointerIn(root);
        }
    }
    Component.onDestruction: overlay.dispose()

    function windowFullScreen() {
        return Window.window ? Window.window.visibility === Window.FullScreen : false;
    }
    function toggleFullScreen() {
        if (!Window.window)
            return;
        const target = overlay.toggleFullScreen(windowFullScreen());
        Window.window.visibility = target ? Window.FullScreen : Window.Windowed;
    }
    function toggleFit() {
        PlayerFlags.coverFit = !PlayerFlags.coverFit;
        if (root.videoItem)
            root.videoItem.cover = PlayerFlags.coverFit;
    }

    // Locked: one tap area, with the unlock button while its hint shows.
    MouseArea {
        anchors.fill: parent
        visible: overlay.locked
        cursorShape: root.cursorHidden ? Qt.BlankCursor : Qt.ArrowCursor
        onClicked: overlay.toggleLock()
        Rectangle {
            anchors.centerIn: parent
            visible: overlay.unlockHintVisible
            width: 75
            height: 75
            radius: 16
            color: StyleConstants.orange
            OverlayIconButton {
                anchors.centerIn: parent
                size: 35
                icon: "unlock-outline"
                onClicked: overlay.unlock()
            }
        }
    }

    Item {
        id: normal
        anchors.fill: parent
        visible: !overlay.locked

        // Video surface: wakes the controls, click play/pause, double click
        // full screen, drag moves the window.
        MouseArea {
            id: surface
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: root.cursorHidden ? Qt.BlankCursor : Qt.ArrowCursor
            property point pressPoint
            onEntered: overlay.pointerEntered()
            onPositionChanged: mouse => {
                overlay.wakeFromHover();
                if (pressed && Window.window && Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) > 6)
                    Window.window.startSystemMove();
            }
            onPressed: mouse => pressPoint = Qt.point(mouse.x, mouse.y)
            onClicked: overlay.surfaceClicked()
            onDoubleClicked: {
                overlay.surfaceDoubleClicked();
                root.toggleFullScreen();
            }
        }

        // Centre buttons.
        Row {
            anchors.centerIn: parent
            height: 140
            spacing: 48
            visible: overlay.controlsVisible
            OverlayIconButton {
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: "rewind-right-outline"
                onClicked: overlay.seekForward()
            }
            OverlayIconButton {
                objectName: "centrePlayPause"
                anchors.verticalCenter: parent.verticalCenter
                size: 64
                icon: root.player && root.player.playing ? "pause-circle" : "play-circle"
                onClicked: overlay.togglePlayPause()
            }
            OverlayIconButton {
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: "rewind-left-outline"
                onClicked: overlay.seekBackward()
            }
        }

        OverlayTopBar {
            id: topBar
            visible: overlay.controlsVisible
            anchors.top: parent.top
            anchors.topMargin: 32
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 48
            anchors.rightMargin: 48
            controls: overlay
            title: root.title
            episodeLabel: root.episodeLabel
            isTrailer: root.isTrailer
            onSettingsClicked: root.openSettings()
        }

        OverlayBottomBar {
            id: bottomBar
            visible: overlay.controlsVisible
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 48
            anchors.rightMargin: 48
            controls: overlay
            player: root.player
            videoItem: root.videoItem
            qualityLabel: root.qualityLabel
            isSeries: root.isSeries
            hasNextEpisode: root.hasNextEpisode
            hasPreviousEpisode: root.hasPreviousEpisode
            isTrailer: root.isTrailer
            onFitClicked: root.toggleFit()
            onFullScreenClicked: root.toggleFullScreen()
            onSeasonsClicked: root.showSeasons()
            onNextEpisodeClicked: root.nextEpisode()
            onPreviousEpisodeClicked: root.previousEpisode()
        }

        // Panels and the volume slider stand at fixed distances from the window's
        // own edges: placed by x, which the right-to-left page does not mirror.

        // Speed panel: 120 from the right edge, 100 from the bottom.
        Rectangle {
            objectName: "speedPanel"
            visible: overlay.speedPanelOpen
            x: parent.width - 120 - width
            y: parent.height - 100 - height
            width: speedColumn.implicitWidth + 32
            height: speedColumn.implicitHeight + 32
            radius: 16
            color: StyleConstants.panel
            MouseArea {
                anchors.fill: parent
                onClicked: overlay.closeSpeedPanel()
            }
            Column {
                id: speedColumn
                anchors.centerIn: parent
                spacing: 16
                Row {
                    objectName: "speedHeading"
                    anchors.left: parent.left
                    spacing: 8
                    EvaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "flash-outline"
                        size: 18
                    }
                    OverlayGlyph {
                        text: "سرعت پخش"
                        font.pixelSize: 14
                    }
                }
                LabeledSlider {
                    value: overlay.playbackSpeed
                    from: 0.5
                    to: 3.0
                    divisions: 5
                    onValueChosen: v => overlay.chooseSpeed(v)
                }
            }
        }

        // Quality panel: 160 from the right edge, 106 from the bottom.
        Rectangle {
            objectName: "qualityPanel"
            visible: overlay.qualityPanelOpen
            x: parent.width - 160 - width
            y: parent.height - 106 - height
            width: 320 + 32
            height: qualityColumn.implicitHeight + 32
            radius: 16
            color: StyleConstants.alpha(StyleConstants.panel, 0.9)
            MouseArea {
                anchors.fill: parent
                onClicked: overlay.closeQualityPanel()
            }
            Column {
                id: qualityColumn
                anchors.centerIn: parent
                spacing: 16
                Row {
                    objectName: "qualityHeading"
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    spacing: 8
                    EvaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "film-outline"
                        size: 20
                    }
                    OverlayGlyph {
                        text: "کیفیت تصویر"
                        font.pixelSize: 16
                    }
                }
                Grid {
                    columns: 3
                    spacing: 10
                    padding: 10
                    Repeater {
                        model: overlay.qualityTiles
                        Rectangle {
                            required property var modelData
                            required property int index
                            objectName: "qualityTile_" + index
                            width: (320 - 40) / 3
                            height: 40
                            radius: 8
                            color: modelData.current ? (modelData.dubbed ? StyleConstants.green : StyleConstants.orange) : "transparent"
                            border.width: 1
                            border.color: modelData.current ? color : StyleConstants.alpha("white", 0.1)
                            OverlayGlyph {
                                anchors.centerIn: parent
                                text: parent.modelData.label
                                font.pixelSize: 14
                            }
                            Rectangle {
                                visible: parent.modelData.dubbed
                                x: -7
                                y: -6
                                width: badge.implicitWidth + 8
                                height: badge.implicitHeight + 2
                                radius: 8
                                color: StyleConstants.dubbedBadge
                                OverlayGlyph {
                                    id: badge
                                    anchors.centerIn: parent
                                    text: "دوبــله"
                                    font.pixelSize: 8
                                    font.bold: true
                                    color: StyleConstants.dubbedBadgeText
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: overlay.chooseQuality(parent.modelData.entry)
                            }
                        }
                    }
                }
            }
        }

        // Volume indicator at the top centre (nothing turns it on yet).
        Rectangle {
            visible: PlayerFlags.showCurrentVolume
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 32
            width: 200
            height: 36
            radius: 18
            color: StyleConstants.alpha("black", 0.7)
            Row {
                anchors.centerIn: parent
                spacing: 8
                // A level meter fills left to right.
                LayoutMirroring.enabled: false
                readonly property real level: root.player ? root.player.volume : 0
                OverlayGlyph {
                    text: parent.level === 0 ? "✕" : (parent.level < 50 ? "♪" : "♫")
                    font.pixelSize: 16
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 100
                    height: 4
                    radius: 2
                    color: StyleConstants.alpha("white", 0.24)
                    Rectangle {
                        width: parent.width * parent.parent.level / 100
                        height: parent.height
                        radius: 2
                        color: StyleConstants.orange
                    }
                }
                OverlayGlyph {
                    text: Math.round(parent.level) + "%"
                    font.pixelSize: 14
                }
            }
        }

        // Volume slider, 100 from the left edge and the bottom: present even
        // while the controls hide, so hovering its place reveals it.
        Rectangle {
            objectName: "volumeSlider"
            x: 100
            y: parent.height - 100 - height
            width: 60
            height: 120
            radius: 12
            color: StyleConstants.alpha("black", 0.7)
            opacity: overlay.volumeSliderVisible ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 300
                }
            }
            Slider {
                id: volume
                objectName: "volumeTrack"
                anchors.centerIn: parent
                height: 100
                orientation: Qt.Vertical
                from: 0
                to: 100
                value: root.player ? root.player.volume : 0
                onMoved: overlay.setVolume(value)
                // The level in the active orange from the bottom, the rest grey.
                background: Rectangle {
                    x: volume.leftPadding + volume.availableWidth / 2 - width / 2
                    y: volume.topPadding
                    width: 4
                    height: volume.availableHeight
                    radius: 2
                    color: StyleConstants.disabled
                    Rectangle {
                        objectName: "volumeLevel"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: (1 - volume.visualPosition) * parent.height
                        radius: 2
                        color: StyleConstants.orange
                    }
                }
                handle: Rectangle {
                    x: volume.leftPadding + volume.availableWidth / 2 - width / 2
                    y: volume.topPadding + volume.visualPosition * (volume.availableHeight - height)
                    width: 16
                    height: 16
                    radius: 8
                    color: StyleConstants.orange
                }
            }
            // Above the slider, so its hover counts over the whole box; takes no
            // buttons, so presses and drags reach the slider.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
                onContainsMouseChanged: overlay.setVolumeSliderHover(containsMouse)
            }
        }
    }
}
