import QtQuick
import QtQuick.Controls
import Kivorel.Core

// Everything below the restart wrapper: the page navigator, then the message bars
// and the busy overlay above every page.
Item {
    id: root
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: PlainRoutePage { routeName: VelmorinApp.initialRoute }
    }

    SnackHost {
        anchors.fill: parent
    }

    BusyOverlayView {
        anchors.fill: parent
    }
}
