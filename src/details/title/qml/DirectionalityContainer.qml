import QtQuick
import Kivorel.Core
import Kivorel.Details

// One rating box: value and suffix beside the icon, the vote caption below; under the
// service's own box a second box holds the like buttons.
Column {
    id: box
    property string iconAsset
    property var rating: ({})
    property DetailsPageController controller
    spacing: 6

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Row {
            anchors.verticalCenter: parent.verticalCenter
            // A number and its suffix read left to right: "7.8/10".
            LayoutMirroring.enabled: false
            Text {
                objectName: "ratingValue"
                anchors.baseline: suffix.baseline
                text: box.rating.value || ""
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanTitleBoldLight
            }
            Text {
                id: suffix
                text: box.rating.suffix || ""
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanSmall
            }
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            height: 24
            width: box.iconAsset.endsWith(".svg") ? 48 : 24
            fillMode: Image.PreserveAspectFit
            sourceSize.height: 48
            source: "qrc:/" + box.iconAsset
        }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: caption.implicitWidth + 16
        height: caption.implicitHeight + 8
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: StyleConstants.alpha("white", 0.2)
        Text {
            id: caption
            objectName: "ratingCaption"
            anchors.centerIn: parent
            text: box.rating.caption || ""
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanSmall
        }
    }
    // Under the service's own box: the like and dislike buttons.
    Rectangle {
        objectName: "thumbsBox"
        visible: box.iconAsset.indexOf("mainLogo") >= 0 || box.iconAsset.indexOf("logo_detail") >= 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: thumbs.implicitWidth + 24
        height: 32
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: StyleConstants.alpha("white", 0.2)
        ThumbsContainer {
            id: thumbs
            objectName: "thumbsContainer"
            anchors.centerIn: parent
            controller: box.controller
        }
    }
}
