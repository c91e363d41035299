import QtQuick
import Kivorel.Core

// A poster with its language and online marks and, while hovered, a rising blurred
// overlay with the plot and ratings. Clicks pass through to the card. Every card of a
// row has one, so at rest it is the picture, two texts of marks and the hover's watcher;
// a card may colour and round it as the box behind its poster.
Rectangle {
    id: badge
    color: "transparent"
    property string image
    property bool dubbed
    property bool subtitle
    property bool online
    property string plot
    property string rate
    property bool hasRate: rate !== ""
    property var percentLike
    readonly property bool hasLike: percentLike !== undefined && percentLike !== null && String(percentLike) !== ""
    property int plotLines: 4
    // Whether the page is mirrored; a card that knows it hands it down.
    property bool mirrored: LayoutMirroring.enabled
    readonly property CoverBadgeController controller: CoverBadgeController {
    }

    CachedImage {
        id: poster
        anchors.fill: parent
        source: badge.image
    }

    // The hover's overlay and content exist only while the hover animation is away
    // from rest: a row of cards at rest makes none of their items.
    readonly property bool revealed: controller.hovered || controller.value > 0

    Loader {
        anchors.fill: parent
        active: badge.revealed
        sourceComponent: Item {
            Item {
                id: overlay
                anchors.bottom: parent.bottom
                width: badge.width
                height: badge.height * badge.controller.blurReveal
                clip: true
                opacity: badge.controller.blurFade
                visible: height > 0
                // The poster's bottom part blurred; the blur grows with the fade (σ up to 3.5),
                // in half steps so a hover computes only a few blurs.
                BlurredCopy {
                    objectName: "coverBlur"
                    y: -(badge.height - overlay.height)
                    width: badge.width
                    height: badge.height
                    source: poster
                    sigma: Math.round(badge.controller.blurFade * 7) / 2
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop {
                            position: 0.0
                            color: StyleConstants.alpha(StyleConstants.orange, 0.12)
                        }
                        GradientStop {
                            position: 0.2
                            color: StyleConstants.alpha(StyleConstants.orange, 0.04)
                        }
                        GradientStop {
                            position: 0.5
                            color: StyleConstants.alpha("black", 0.5)
                        }
                        GradientStop {
                            position: 1.0
                            color: StyleConstants.alpha("black", 0.88)
                        }
                    }
                }
            }
        }
    }

    // The language marks from the top corner at the reading start: subtitles 8 in, the
    // microphone 4 past it (4 in alone); one text of both glyphs, drawn left to right and
    // spaced by its letter spacing, which also follows the last glyph.
    Text {
        id: languageMarks
        objectName: "languageMarks"
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.leftMargin: badge.mirrored ? (badge.subtitle ? 4 : 0) : (badge.subtitle ? 8 : 4)
        text: badge.mirrored ? (badge.dubbed ? EvaIcons.glyph("mic") : "") + (badge.subtitle ? EvaIcons.glyph("message-square") : "") : (badge.subtitle ? EvaIcons.glyph("message-square") : "") + (badge.dubbed ? EvaIcons.glyph("mic") : "")
        font.family: EvaIcons.family
        font.pixelSize: 18
        font.letterSpacing: 4
        color: "white"
        textFormat: Text.PlainText
    }
    // The online mark, 8 in from the top left on every page.
    Text {
        objectName: "onlineMark"
        x: 8
        y: 8
        text: badge.online ? EvaIcons.glyph("play-circle") : ""
        font.family: EvaIcons.family
        font.pixelSize: 18
        color: "white"
        textFormat: Text.PlainText
    }

    Loader {
        anchors.fill: parent
        active: badge.revealed
        sourceComponent: Item {
            Column {
                anchors.centerIn: parent
                width: badge.width - 48
                opacity: badge.controller.contentOpacity
                scale: badge.controller.contentScale
                visible: opacity > 0
                spacing: 32
                Text {
                    objectName: "coverPlot"
                    width: parent.width
                    text: badge.plot
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textNote
                    lineHeight: 1.5
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignJustify
                    maximumLineCount: badge.plotLines
                    elide: Text.ElideRight
                }
                Row {
                    visible: badge.hasRate || badge.hasLike
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 32
                    Row {
                        visible: badge.hasRate
                        spacing: 4
                        Image {
                            objectName: "rateIcon"
                            source: "qrc:/assets/image/imdb_details.svg"
                            sourceSize: Qt.size(18, 18)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Row {
                            // A number with its unit reads left to right.
                            LayoutMirroring.enabled: false
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                id: rateValue
                                text: badge.rate
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanDescriptionBold
                            }
                            Text {
                                text: "/10"
                                color: "white"
                                font: StyleConstants.textKivorelSliderRate
                                anchors.baseline: rateValue.baseline
                            }
                        }
                    }
                    Row {
                        visible: badge.hasLike
                        spacing: 4
                        Image {
                            objectName: "likeIcon"
                            source: "qrc:/assets/image/mainLogo-Cropped.png"
                            width: 25
                            height: 25
                            fillMode: Image.PreserveAspectFit
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Row {
                            // A number with its unit reads left to right.
                            LayoutMirroring.enabled: false
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                id: likeValue
                                text: String(badge.percentLike)
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textYekanDescriptionBold
                            }
                            Text {
                                text: "%"
                                color: "white"
                                font: StyleConstants.textKivorelSliderRate
                                anchors.baseline: likeValue.baseline
                            }
                        }
                    }
                }
            }
        }
    }

    HoverHandler {
        id: hover
        onHoveredChanged: badge.controller.pointer(hovered, badge)
        onPointChanged: badge.controller.pointer(hovered, badge)
    }
}
