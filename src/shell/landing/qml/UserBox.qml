import QtQuick
import Kivorel.Core
import Kivorel.Shell

// The signed-in user's box at the head of the side bar.
HoverEffect {
    id: box
    property LandingController shell
    property bool open
    width: open ? 168 : 45
    height: 45

    UserBoxController {
        id: user
        signedIn: box.shell.signedInShown
        userId: box.shell.userId
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 16
        border.width: 1
        border.color: StyleConstants.alpha("white", 0.19)
    }

    Image {
        id: icon
        source: "qrc:/assets/image/user-square.svg"
        sourceSize: Qt.size(24, 24)
        anchors {
            left: parent.left
            leftMargin: 10
            verticalCenter: parent.verticalCenter
        }
    }

    Item {
        id: textArea
        visible: box.open
        anchors {
            left: icon.right
            leftMargin: 8
            right: parent.right
            rightMargin: 12
            top: parent.top
            bottom: parent.bottom
        }

        StyledText {
            objectName: "userBoxPrompt"
            visible: !user.showsName
            anchors.fill: parent
            textStyle: "textSubtitle"
            font: StyleConstants.textKivorelSliderRate
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: box.shell.signedInShown ? Text.AlignHCenter : Text.AlignLeft
            elide: Text.ElideRight
            text: box.shell.signedInShown ? "ورود به داشبورد" : "ورود به پنل کاربری"
        }
        Column {
            visible: user.showsName
            anchors {
                left: parent.left
                right: parent.right
                verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "userBoxName"
                width: parent.width
                text: user.userName
                color: "white"
                font.family: "Poppins"
                font.weight: Font.Bold
                font.pixelSize: 12
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            StyledText {
                width: parent.width
                textStyle: "textSubtitle"
                font: StyleConstants.textUserBoxAction
                text: "ورود به داشبورد"
            }
        }
    }

    TapHandler {
        onTapped: box.shell.userBoxClicked()
    }
}
