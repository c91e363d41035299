import QtQuick
import QtQuick.Window
import Kivorel.Core

Window {
    width: 1366
    height: 768
    visible: true
    color: "#010102"
    title: "Kivorel"
    BusyOverlayView {}
}
