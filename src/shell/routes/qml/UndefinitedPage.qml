import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The page of a route name the table does not know.
Page {
    id: page
    property string routeName
    background: Rectangle {
        color: Theme.background
    }

    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: "Undefinited View"
            textFormat: Text.PlainText
        }
    }

    StyledText {
        objectName: "undefinedText"
        anchors.centerIn: parent
        textStyle: "textTitle"
        textFormat: Text.PlainText
        text: "Route for " + (page.routeName.length > 0 ? page.routeName : "null") + " is not defined"
    }
}
