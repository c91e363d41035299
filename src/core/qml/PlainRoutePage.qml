import QtQuick
import Kivorel.Core

// A page that only names its route; stands in for pages not built yet.
Rectangle {
    property string routeName
    color: Theme.background

    StyledText {
        anchors.centerIn: parent
        textStyle: "textTitle"
        text: parent.routeName
    }
}
