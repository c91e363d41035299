import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Playback

// The trailer page of the route "/trailer": the overlay in its trailer form,
// the loading layer until playback has moved. The argument "data" hides Item's
// default property, so the page lists its objects in resources and children.
// A focus scope: the video holds the keyboard (with no shortcuts of its own), so
// keys never reach the page below.
FocusScope {
    id: page
    objectName: "trailerPage"

    property string data
    property string movieName

    // Asks a host other than the route stack to remove the page.
    signal closeRequested

    readonly property MpvPlayer player: mpv
    readonly property TrailerPageState trailerState: trailer
    readonly property bool isLoading: trailer.isLoading

    focus: true
    StackView.onActivating: page.forceActiveFocus()
    Component.onCompleted: trailer.start()
    Component.onDestruction: trailer.release()

    resources: [
        MpvPlayer {
            id: mpv
            title: page.movieName
            pitchCorrection: true
        },
        TrailerPageState {
            id: trailer
            player: mpv
            address: page.data
            // Closed as it was opened: through the route stack, so Navigator knows.
            onCloseRequested: {
                if (page.StackView.view)
                    Pages.pop();
                else
                    page.closeRequested();
            }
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
            anchors.fill: parent
            player: mpv
            cover: PlayerFlags.coverFit
            focus: true
        },
        ControlsOverlay {
            objectName: "controls"
            anchors.fill: parent
            player: mpv
            videoItem: video
            title: page.movieName
            isTrailer: true
            onBackRequested: trailer.requestClose()
        },
        PlayLoadingLayer {
            objectName: "loadingLayer"
            anchors.fill: parent
            visible: trailer.isLoading
            onBackRequested: trailer.requestClose()
        }
    ]
}
