import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Catalogue

// One window for both: the search page as the shell hosts it (mirrored) and the
// bare grid over it; only one of them is shown at a time.
Window {
    width: 1366
    height: 768
    visible: true
    color: "#010102"
    property alias page: page
    property alias bare: bare

    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        SearchPage {
            id: page
            anchors.fill: parent
            text: ""
        }
        BareGrid {
            id: bare
            anchors {
                fill: parent
                margins: 16
            }
            visible: false
            columns: StyleConstants.itemsCount(parent.width, true)
        }
    }
}
