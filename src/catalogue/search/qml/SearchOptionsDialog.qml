import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Catalogue

// The filter dialog centred over the window: as wide as the window over 1.8, its
// body 580 high; a click beside it dismisses it (answering false).
Popup {
    id: dialog
    objectName: "searchOptionsDialog"
    readonly property SearchOptionsState options: view.options

    modal: true
    // Takes the keys, so Escape dismisses it like a click beside it.
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: parent ? parent.width / 1.8 : 700
    height: 580 + topPadding + bottomPadding
    padding: 20
    background: Rectangle {
        color: StyleConstants.panelLight
        radius: 16
    }
    onClosed: view.options.finish(false)

    contentItem: SearchOptionsView {
        id: view
        windowWidth: dialog.parent ? dialog.parent.width : 1366
        onCloseRequested: applied => {
            view.options.finish(applied);
            dialog.close();
        }
    }
}
