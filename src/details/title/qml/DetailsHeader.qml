import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Details

// The title page's header: the cover behind, the information column and the poster.
Item {
    id: header
    property DetailsPageController controller
    property real heroProgress: 1
    property real contentProgress: 1
    readonly property var record: controller ? controller.record : null
    readonly property var actions: controller ? controller.actions : ({})
    clip: true

    // Only with a cover: the backdrop, darkened under the text.
    Item {
        objectName: "detailsCover"
        anchors.fill: parent
        visible: !!(header.controller && header.controller.cover !== "")
        opacity: Math.min(1, header.heroProgress / 0.65)
        scale: 0.92 + 0.08 * Math.min(1, header.heroProgress / 0.8)
        CachedImage {
            anchors.fill: parent
            source: header.controller ? header.controller.cover : ""
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop {
                    position: 0.0
                    color: StyleConstants.alpha(StyleConstants.headerShade, 0.55)
                }
                GradientStop {
                    position: 1.0
                    color: StyleConstants.alpha(StyleConstants.headerShade, 0.95)
                }
            }
        }
    }

    Row {
        id: content
        anchors {
            fill: parent
            margins: 32
        }
        opacity: header.contentProgress
        transform: Translate {
            y: (1 - Math.min(1, header.heroProgress / 0.7)) * 0.05 * header.height
        }

        // The information column.
        Column {
            id: info
            width: content.width * 3 / 5
            spacing: 14

            Text {
                objectName: "detailsHeading"
                width: parent.width
                text: header.controller ? header.controller.heading : ""
                textFormat: Text.PlainText
                // The start of the line: its right edge.
                horizontalAlignment: Text.AlignLeft
                color: "white"
                font: StyleConstants.textDetailsHeading
                elide: Text.ElideLeft
            }
            Text {
                objectName: "detailsFaTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: header.record ? header.record.faTitle : ""
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textDetailsFaTitle
            }
            // The genre chips.
            ListView {
                objectName: "genreChips"
                width: parent.width
                height: 34
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: header.controller ? header.controller.genres : []
                delegate: HoverEffect {
                    required property var modelData
                    required property int index
                    objectName: "genreChip_" + index
                    width: chip.width
                    height: chip.height
                    Rectangle {
                        id: chip
                        width: chipText.implicitWidth + 24
                        height: 32
                        radius: 16
                        color: StyleConstants.panelLight
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textNote
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: header.controller.openGenre(index)
                    }
                }
            }
            // The ratings: IMDb, then the service's own with the like buttons under it.
            Row {
                anchors.left: parent.left
                spacing: 24
                DirectionalityContainer {
                    objectName: "imdbBox"
                    iconAsset: "assets/image/imdb_details.svg"
                    rating: header.controller ? header.controller.imdb : ({})
                }
                DirectionalityContainer {
                    objectName: "serviceBox"
                    iconAsset: "assets/image/mainLogo-Cropped.png"
                    rating: header.controller ? header.controller.service : ({})
                    controller: header.controller
                }
            }
            Text {
                objectName: "detailsPlot"
                width: parent.width
                text: header.record ? header.record.plot : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignJustify
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font: StyleConstants.textYekanDescription
            }
            NoticeBox {
                objectName: "updateStatus"
                anchors.left: parent.left
                visible: !!(header.record && header.record.updateStatus !== "")
                icon: "qrc:/assets/image/alert.svg"
                text: header.record ? "بروزرسانی:" + " " + header.record.updateStatus : ""
            }
            // The action row.
            Row {
                anchors.left: parent.left
                spacing: 12
                ActionButton {
                    objectName: "playButton"
                    visible: header.actions.play === true
                    accent: true
                    icon: "qrc:/assets/image/play-details.svg"
                    label: header.actions.playLabel || ""
                    onClicked: header.controller.play()
                }
                ActionButton {
                    objectName: "continueButton"
                    visible: header.actions.continueWatching === true
                    icon: "qrc:/assets/image/single_7.svg"
                    label: "ادامه تماشا"
                    onClicked: header.controller.continueWatching()
                }
                ActionButton {
                    objectName: "newEpisodeButton"
                    visible: header.actions.newEpisode === true
                    icon: "qrc:/assets/image/single_7.svg"
                    label: "قسمت جدید"
                    onClicked: header.controller.newEpisode()
                }
                Rectangle {
                    objectName: "wishlistButton"
                    width: 48
                    height: 48
                    radius: StyleConstants.buttonRadius
                    color: StyleConstants.panelLight
                    Text {
                        anchors.centerIn: parent
                        text: String.fromCharCode(header.actions.inWishlist ? 59981 : 59982)
                        textFormat: Text.PlainText
                        font.family: EvaIcons.family
                        font.pixelSize: 20
                        color: header.actions.inWishlist ? StyleConstants.orange : "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: header.controller.toggleWishlist()
                    }
                }
            }
            NoticeBox {
                objectName: "notifText"
                anchors.left: parent.left
                visible: !!(header.record && header.record.notifText !== "")
                icon: "qrc:/assets/image/detail-information.svg"
                text: header.record ? header.record.notifText : ""
            }
        }

        // The poster column, the poster at its far end.
        Item {
            width: content.width * 2 / 5
            height: content.height
            PosterWithTrailerButton {
                objectName: "detailsPoster"
                anchors {
                    right: parent.right
                    verticalCenter: parent.verticalCenter
                }
                image: header.record ? header.record.image : ""
                onTrailerClicked: header.controller.trailer()
            }
        }
    }
}
