import QtQuick
import Kivorel.Core

// The page the bench stacks: it only names itself, so the figures are the stack's own.
Rectangle {
    property string routeName
    color: Theme.background

    StyledText {
        anchors.centerIn: parent
        textStyle: "textTitle"
        text: parent.routeName
    }
}
