import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Playback

// The trailer page of the route "/trailer": the overlay in its trailer form,
// the loading layer until playback has moved. The argument "data" hides Item's
// default property, so the page lists its objects in resources and children.
Item {
    id: page
    objectName: "trailerPage"

    property string data
    property string movieName

    // The host pops the page (a StackView pops it itself).
    signal closeRequested()

    readonly property MpvPlayer player: mpv
    property bool isLoading: true
    property bool released: false

    function close() {
        release()
        if (page.StackView.view)
            page.StackView.view.pop()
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
        },
        ControlsOverlay {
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
