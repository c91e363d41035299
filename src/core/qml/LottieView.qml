import QtQuick
import Qt.labs.lottieqt
import Kivorel.Core

// One looping Lottie animation: every page's animations are this type. A page that
// shows one at start-up loads this file through a Loader after its first frame, so
// the animation engine never holds up the window.
// Its frames are drawn ahead by a render thread shared by all animations. Moving the
// playhead back over frames that thread has already drawn (a start on load, a stop, a
// start again) leaves its cache full of frames the animation never asks for, and the
// animation never draws again. So this one is never started on load nor stopped: once
// its file is read it plays from a frame past the two the thread may already have
// drawn. To play it again later, make a new one.
LottieAnimation {
    readonly property bool failed: status === LottieAnimation.Error
    loops: LottieAnimation.Infinite
    autoPlay: false
    quality: LottieAnimation.MediumQuality
    onStatusChanged: if (status === LottieAnimation.Ready)
        LottieStart.playFrom(this, startFrame + 2)
}
