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

    onWidthChanged: SnackMixin.windowWidth = width

    Loader {
        id: restartWrapper
        anchors.fill: parent
        active: false
        sourceComponent: AppRoot {}
        onStatusChanged: {
            if (status === Loader.Ready)
                VelmorinApp.reportBuilt()
            else if (status === Loader.Error)
                VelmorinApp.reportBuildFailed("the application view could not be created")
        }
    }

    Connections {
        target: VelmorinApp
        function onRebuildRequested() {
            restartWrapper.active = false
            restartWrapper.active = true
        }
    }
}
