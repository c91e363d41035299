import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// Everything below the restart wrapper: the page navigator, the layer of window-wide
// panels, then the message bars and the busy overlay above every page. Named routes
// come through Navigator.
Item {
    id: root

    RouteStackView {
        anchors.fill: parent
    }

    Component.onCompleted: {
        Navigator.resetStack();
        Navigator.pushNamed(VelmorinApp.initialRoute);
    }

    // Panels above every page (the title page's choosers), under the message bars and
    // the busy overlay.
    Item {
        id: overlayLayer
        objectName: "overlayLayer"
        anchors.fill: parent
        Component.onCompleted: OverlayLayer.item = overlayLayer
        Component.onDestruction: if (OverlayLayer.item === overlayLayer)
            OverlayLayer.item = null
    }

    SnackHost {
        anchors.fill: parent
    }

    BusyOverlayView {
        anchors.fill: parent
    }
}
