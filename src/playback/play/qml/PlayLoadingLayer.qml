import QtQuick
import Kivorel.Core
import Kivorel.Playback

// Covers the page until the media is ready; "بازگشت" is always the way out.
Rectangle {
    id: layer
    property bool cursorHidden: false
    signal backRequested
    color: StyleConstants.dark

    // Swallows clicks and hovers meant for the overlay below.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        cursorShape: layer.cursorHidden ? Qt.BlankCursor : Qt.ArrowCursor
    }

    Column {
        anchors.centerIn: parent
        spacing: 48
        LoadingPlaceholder {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        ActionIconButton {
            objectName: "loadingBack"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "بازگشت"
            onPressed: layer.backRequested()
        }
    }
}
