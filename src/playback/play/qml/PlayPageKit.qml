import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Playback
import Kivorel.Data

// The online play page of the route "/player". Its arguments arrive as initial
// properties; all logic is PlayPageState's. The argument "data" hides Item's
// default property, so the page lists its objects in resources and children.
// A focus scope: the video inside holds the keyboard whenever the page has it.
FocusScope {
    id: page
    objectName: "playPage"

    property var data: []
    property var allData
    property string movieName
    property var startIndex
    property var seasonIndex
    property var startFrom
    property var fromPage // absent in every route the app pushes
    property var postID

    // Asks a host other than the route stack to remove the page.
    signal closeRequested

    readonly property PlayPageState playState: pageState
    readonly property MpvPlayer player: mpv

    focus: true
    // Pushed by a route: the keys are the page's from the start, not the page's below.
    StackView.onActivating: page.forceActiveFocus()
    Component.onCompleted: pageState.start()
    Component.onDestruction: pageState.release()
    // Keys go to the video whatever was clicked last.
    onActiveFocusChanged: if (activeFocus)
        video.forceActiveFocus()

    resources: [
        MpvPlayer {
            id: mpv
            title: page.movieName
        },
        PlayPageState {
            id: pageState
            player: mpv
            data: page.data
            allData: page.allData
            movieName: page.movieName
            startIndex: page.startIndex
            seasonIndex: page.seasonIndex
            startFrom: page.startFrom
            fromPage: page.fromPage ?? ""
            postID: page.postID
            askService: true
            // The cursor hides after a second of rest; movement shows it again.
            // Followed at the window, so no item of the page can take the movement.
            pointerArea: page
            // Closed as it was opened: through the route stack, so Navigator knows.
            onCloseRequested: {
                if (page.StackView.view)
                    Pages.pop();
                else
                    page.closeRequested();
            }
        },
        PlayerKeyboard {
            id: keyboard
            player: mpv
            onFullScreenToggleRequested: overlay.toggleFullScreen()
        },
        // Going to the background (minimised, hidden) pauses; coming back does not resume.
        Connections {
            target: page.Window.window
            function onVisibilityChanged(visibility) {
                if (visibility === Window.Minimized || visibility === Window.Hidden)
                    mpv.pause();
            }
        }
    ]

    children: [
        Rectangle {
            anchors.fill: parent
            color: "black"
        },
        MpvVideoItem {
            id: video
            objectName: "video"
            anchors.fill: parent
            player: mpv
            cover: PlayerFlags.coverFit
            focus: true
            // The page's keys do nothing while an advert shows.
            Keys.onPressed: event => {
                event.accepted = pageState.advert.showing || keyboard.handleKey(event.key, event.isAutoRepeat);
            }
        },
        Item {
            id: captionSlot
            objectName: "captionSlot"
            anchors.fill: parent
            CustomClosedCaption {
                objectName: "caption"
                anchors.fill: parent
                visible: pageState.captions.shown
                text: pageState.captions.text
                fontSize: pageState.captions.fontSize
                textColor: pageState.captions.color
                background: pageState.captions.background
            }
        },
        ControlsOverlay {
            id: overlay
            objectName: "controls"
            anchors.fill: parent
            player: mpv
            videoItem: video
            title: page.movieName
            episodeLabel: pageState.episodeLabel
            qualityLabel: pageState.qualityLabel
            playType: pageState.playType
            isSeries: pageState.isSeries
            hasNextEpisode: pageState.hasNextEpisode
            hasPreviousEpisode: pageState.hasPreviousEpisode
            qualities: pageState.availableQualities
            onQualitySelected: entry => pageState.updateQuality(entry)
            onNextEpisode: pageState.nextEpisode()
            onPreviousEpisode: pageState.previousEpisode()
            onBackRequested: pageState.requestClose()
            cursorHidden: !pageState.cursorVisible
            onOpenSettings: pageState.openSettingsOverlay()
            onShowSeasons: pageState.openSeasonPanel()
        },
        Loader {
            objectName: "seasonPanelLoader"
            anchors.fill: parent
            active: pageState.panels.seasonPanelOpen
            sourceComponent: PlayerSidePanel {
                objectName: "seasonPanel"
                title: page.movieName
                tiles: pageState.panels.seasonTiles
                onCloseRequested: pageState.panels.closeSeasonPanel()
                tile: Component {
                    PlayerSeasonItem {
                        objectName: "seasonTile_" + index
                        width: parent ? parent.width : 260
                        seasonName: modelData.name
                        seen: modelData.seen
                        coverUrl: modelData.cover
                        current: modelData.current
                        onTapped: pageState.panels.chooseSeason(index)
                    }
                }
            }
        },
        Loader {
            objectName: "episodePanelLoader"
            anchors.fill: parent
            active: pageState.panels.episodePanelOpen
            sourceComponent: PlayerSidePanel {
                objectName: "episodePanel"
                title: pageState.panels.episodePanelTitle
                tiles: pageState.panels.episodeTiles
                onCloseRequested: pageState.panels.closeEpisodePanel()
                tile: Component {
                    EpisodeItem {
                        objectName: "episodeTile_" + index
                        width: parent ? parent.width : 260
                        index: modelData.index
                        seen: modelData.seen
                        coverUrl: modelData.cover
                        onTapped: pageState.panels.chooseEpisode(modelData.index)
                    }
                }
            }
        },
        Loader {
            objectName: "settingsPanelLoader"
            anchors.fill: parent
            active: pageState.settingsPanelOpen
            sourceComponent: PlaySettingsPage {
                values: pageState.panelArguments
                onClosed: record => pageState.closeSettingsOverlay(record)
            }
        },
        PlayLoadingLayer {
            objectName: "loadingLayer"
            anchors.fill: parent
            visible: pageState.isLoading
            cursorHidden: !pageState.cursorVisible
            onBackRequested: pageState.requestClose()
        },
        Loader {
            objectName: "adsLoader"
            anchors.fill: parent
            active: pageState.advert.showing
            sourceComponent: AdsOverlay {
                adName: pageState.advert.name
                adVideo: pageState.advert.video
                skippable: pageState.advert.skippable
                onCompleted: pageState.advert.onAdComplete()
                onSkipped: pageState.advert.onAdSkip()
            }
        }
    ]
}
