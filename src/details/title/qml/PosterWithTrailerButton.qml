import QtQuick
import Kivorel.Core

// The poster with its veil on hover and the trailer button along its bottom.
Item {
    id: poster
    property string image
    signal trailerClicked

    width: 275
    height: 375

    property real entrance: 0
    NumberAnimation on entrance  {
        from: 0
        to: 1
        duration: 600
    }
    opacity: Math.min(1, entrance / 0.7)
    scale: 0.88 + 0.12 * (1 - Math.pow(1 - entrance, 3))

    CachedImage {
        anchors.fill: parent
        radius: 16
        source: poster.image
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        gradient: Gradient {
            GradientStop {
                position: 0.5
                color: "transparent"
            }
            GradientStop {
                position: 1.0
                color: StyleConstants.alpha("black", 0.85)
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "black"
        opacity: hover.hovered ? 0.65 : 0
        Behavior on opacity  {
            NumberAnimation {
                duration: 280
            }
        }
    }
    HoverHandler {
        id: hover
    }

    Rectangle {
        id: trailerButton
        objectName: "trailerButton"
        anchors {
            horizontalCenter: parent.horizontalCenter
            bottom: parent.bottom
            bottomMargin: 16
        }
        width: trailerRow.implicitWidth + 24
        height: 56
        radius: 24
        color: "transparent"
        Row {
            id: trailerRow
            // Laid out left to right on purpose: the circle, the film icon, the label.
            LayoutMirroring.enabled: false
            anchors.centerIn: parent
            spacing: 10
            Item {
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    anchors.centerIn: parent
                    width: 56
                    height: 56
                    radius: 28
                    color: StyleConstants.alpha(StyleConstants.orange, 0.3)
                    scale: pulse.value
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 22
                    color: StyleConstants.orange
                    scale: pulse.value
                    Image {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: 2
                        width: 20
                        height: 20
                        sourceSize: Qt.size(40, 40)
                        source: "qrc:/assets/image/play-details.svg"
                    }
                }
                QtObject {
                    id: pulse
                    property real value: 1
                }
                // While the poster shows on the page on top and a person uses the window;
                // stopped, it ends its beat at rest size, so a page left alone draws nothing.
                SequentialAnimation {
                    objectName: "trailerPulse"
                    running: Showing.lively
                    alwaysRunToEnd: true
                    loops: Animation.Infinite
                    NumberAnimation {
                        target: pulse
                        property: "value"
                        from: 1
                        to: 1.12
                        duration: 1200
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        target: pulse
                        property: "value"
                        from: 1.12
                        to: 1
                        duration: 1200
                        easing.type: Easing.InOutQuad
                    }
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                sourceSize: Qt.size(32, 32)
                source: "qrc:/assets/image/film-small.svg"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "مشاهــده تریلــــر"
                textFormat: Text.PlainText
                color: "white"
                font.family: StyleConstants.textBadge.family
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: poster.trailerClicked()
        }
    }
}
