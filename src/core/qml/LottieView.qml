import QtQuick
import Qt.labs.lottieqt

// One looping Lottie animation. A page that shows one at start-up loads this file
// through a Loader after its first frame, so the animation engine never holds up
// the window.
LottieAnimation {
    readonly property bool failed: status === LottieAnimation.Error
    loops: LottieAnimation.Infinite
    autoPlay: true
}
