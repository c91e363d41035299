import QtQuick
import Kivorel.Core
import Kivorel.Details

// The like and dislike buttons under the service's rating box. The voted one is tinted;
// the pressed one shows a spinner and both wait for the reply.
Row {
    id: thumbs
    property DetailsPageController controller
    readonly property string status: controller ? controller.likeStatus : "none"
    readonly property bool busy: !!controller && (controller.likeLoading || controller.dislikeLoading)
    spacing: 10

    component Thumb: Item {
        id: thumb
        property string icon
        property bool tinted: false
        property bool loading: false
        signal clicked
        width: 20
        height: 20
        Image {
            anchors.fill: parent
            visible: !thumb.loading
            sourceSize: Qt.size(40, 40)
            source: "qrc:/assets/image/" + thumb.icon + (thumb.tinted ? "-accent.svg" : ".svg")
        }
        Item {
            objectName: "spinner"
            anchors.centerIn: parent
            width: 14
            height: 14
            visible: thumb.loading
            Rectangle {
                anchors.fill: parent
                radius: 7
                color: "transparent"
                border.width: 2
                border.color: StyleConstants.alpha(StyleConstants.orange, 0.3)
            }
            Rectangle {
                width: 4
                height: 4
                radius: 2
                color: StyleConstants.orange
                x: 5
                y: 0
            }
            RotationAnimator on rotation  {
                from: 0
                to: 360
                duration: 800
                loops: Animation.Infinite
                running: thumb.loading
            }
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            enabled: !thumbs.busy
            cursorShape: Qt.PointingHandCursor
            onClicked: thumb.clicked()
        }
    }

    Thumb {
        objectName: "likeButton"
        anchors.verticalCenter: parent.verticalCenter
        icon: "single_20"
        tinted: thumbs.status === "liked"
        loading: !!thumbs.controller && thumbs.controller.likeLoading
        onClicked: thumbs.controller.like()
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 20
        color: StyleConstants.alpha("white", 0.5)
    }
    Thumb {
        objectName: "dislikeButton"
        anchors.verticalCenter: parent.verticalCenter
        icon: "single_21"
        tinted: thumbs.status === "disliked"
        loading: !!thumbs.controller && thumbs.controller.dislikeLoading
        onClicked: thumbs.controller.dislike()
    }
}
