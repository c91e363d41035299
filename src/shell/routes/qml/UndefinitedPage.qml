import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The page of a route name the table does not know.
Page {
    property string routeName
    background: Rectangle { color: Theme.background }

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
        text: "Route for " + (routeName.length > 0 ? routeName : "null") + " is not defined"
    }
}
