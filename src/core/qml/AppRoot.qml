import QtQuick
import QtQuick.Controls
import Kivorel.Core

// Everything below the restart wrapper: the page navigator, then the message bars
// and the busy overlay above every page. Named routes come through Navigator.
Item {
    id: root
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
    }

    Connections {
        target: Navigator
        function onPushRequested(page, properties, replace) {
            if (replace && navigator.depth > 0)
                navigator.replace(navigator.currentItem, page, properties)
            else
                navigator.push(page, properties)
        }
        function onPopRequested() {
            if (navigator.depth > 1)
                navigator.pop()
        }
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
