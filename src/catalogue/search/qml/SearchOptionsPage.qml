import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

// The filter dialog's view as a page of its own (the route "/search-options").
Rectangle {
    id: page
    objectName: "searchOptionsPage"
    color: StyleConstants.dark

    SearchOptionsView {
        anchors {
            fill: parent
            margins: 20
        }
        windowWidth: page.width
        onCloseRequested: Pages.pop()
    }
}
