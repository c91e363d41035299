import QtQuick
import QtQuick.Controls
import Kivorel.Core

// The frame of the account's form dialogs: a modal popup over the dimmed window that a
// click outside does not close. `cardComponent` (a FormCard) is made afresh at each
// opening and dropped at each closing, so every opening starts empty.
Popup {
    id: dialog
    // A popup lies on the window's overlay, outside the page tree: it reads the way the
    // page that opens it reads.
    property bool pageMirrored: false
    property Component cardComponent
    readonly property Item shownCard: body.item
    property real preferredWidth: 420
    property int openDuration: 280
    property int closeDuration: 280

    parent: Overlay.overlay
    modal: true
    focus: true
    dim: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: parent ? Math.min(preferredWidth, parent.width - 48) : preferredWidth
    padding: 0
    background: null
    Overlay.modal: Rectangle {
        color: StyleConstants.scrim
    }
    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: dialog.openDuration
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "scale"
            from: 0.85
            to: 1
            duration: dialog.openDuration
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: dialog.closeDuration
            easing.type: Easing.InCubic
        }
        NumberAnimation {
            property: "scale"
            from: 1
            to: 0.85
            duration: dialog.closeDuration
            easing.type: Easing.InCubic
        }
    }

    contentItem: Loader {
        id: body
        LayoutMirroring.enabled: dialog.pageMirrored
        LayoutMirroring.childrenInherit: true
        active: dialog.visible
        sourceComponent: dialog.cardComponent
    }
}
