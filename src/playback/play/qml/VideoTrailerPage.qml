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
    signal closeRequested()

    readonly property MpvPlayer player: mpv
    property bool isLoading: true
    property bool released: false
    property bool closing: false

    // Closed as it was opened: through the route stack, so Navigator knows. Once:
    // a second press while the page leaves must not close the page below.
    function close() {
        release()
        if (closing)
            return
        closing = true
        if (page.StackView.view)
            Pages.pop()
        else
            page.closeRequested()
    }
    function release() {
        if (released)
            return
        released = true
        mpv.dispose()
    }

    focus: true
    StackView.onActivating: page.forceActiveFocus()
    Component.onCompleted: {
        if (!mpv.open(page.data))
            console.log("The trailer could not be opened: " + page.data)
    }
    Component.onDestruction: release()

    resources: [
        MpvPlayer {
            id: mpv
            title: page.movieName
            pitchCorrection: true
            onPositionChanged: (ms) => { if (ms !== 0) page.isLoading = false }
        },
        // Going to the background (minimised, hidden) pauses; coming back does not resume.
        Connections {
            target: page.Window.window
            function onVisibilityChanged(visibility) {
                if (visibility === Window.Minimized || visibility === Window.Hidden)
                    mpv.pause()
            }
        }
    ]

    children: [
        Rectangle { anchors.fill: parent; color: "black" },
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
            onBackRequested: page.close()
        },
        PlayLoadingLayer {
            objectName: "loadingLayer"
            anchors.fill: parent
            visible: page.isLoading
            onBackRequested: page.close()
        }
    ]
}
