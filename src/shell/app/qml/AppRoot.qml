import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// Everything below the restart wrapper: the page navigator, then the message bars
// and the busy overlay above every page. Named routes come through Navigator.
Item {
    id: root
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    RouteStackView {
        anchors.fill: parent
    }

    Component.onCompleted: {
        Navigator.resetStack()
        Navigator.pushNamed(VelmorinApp.initialRoute)
    }

    SnackHost {
        anchors.fill: parent
    }

    BusyOverlayView {
        anchors.fill: parent
    }
}
