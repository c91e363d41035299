import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The one window. Its content sits in a restart wrapper: VelmorinApp.restart()
// unloads the whole tree and loads it again from "/".
ApplicationWindow {
    id: window
    visible: false
    title: VelmorinApp.title
    color: Theme.background
    locale: Qt.locale("fa_IR")
    font.family: "Vazirmatn"
    // The one place mirroring is turned on: every page, panel and popup (popups hang on
    // the window's overlay, not under a page) inherits it and is written in start/end terms.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    onWidthChanged: SnackMixin.windowWidth = width

    Loader {
        id: restartWrapper
        anchors.fill: parent
        active: false
        sourceComponent: AppRoot {
        }
        onStatusChanged: {
            if (status === Loader.Ready)
                VelmorinApp.reportBuilt();
            else if (status === Loader.Error)
                VelmorinApp.reportBuildFailed("the application view could not be created");
        }
    }

    Connections {
        target: VelmorinApp
        function onRebuildRequested() {
            restartWrapper.active = false;
            restartWrapper.active = true;
        }
    }
}
