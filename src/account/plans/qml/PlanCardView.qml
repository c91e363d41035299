import QtQuick
import Kivorel.Core

// One plan: picture, length chip, prices, the offer countdown and the buy button.
Item {
    id: card
    required property var model
    signal buy
    implicitHeight: body.implicitHeight + 14

    Rectangle {
        id: frame
        y: 14
        width: parent.width
        height: body.implicitHeight
        radius: 24
        color: StyleConstants.panel
        border.width: card.model.suggested ? 2 : 0
        border.color: StyleConstants.orange
    }
    Column {
        id: body
        y: 14
        width: parent.width
        topPadding: 28
        bottomPadding: 20
        spacing: 12

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            sourceSize: Qt.size(96, 96)
            source: card.model.picture
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: chipRow.implicitWidth + 24
            height: 32
            radius: 16
            color: StyleConstants.dark
            Row {
                id: chipRow
                anchors.centerIn: parent
                // The space after the number, between the words: a Text's trailing space
                // would take no width, or land on the number's far side.
                spacing: daysSpace.advanceWidth
                TextMetrics {
                    id: daysSpace
                    font: days.font
                    text: " "
                }
                Text {
                    id: days
                    objectName: "planDays"
                    text: card.model.time
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textCardHeading
                }
                Text {
                    objectName: "planDaysWord"
                    text: "روزه"
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textCardBody
                }
            }
        }
        Text {
            objectName: "struckPrice"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 20
            text: card.model.struckPrice
            textFormat: Text.PlainText
            font.strikeout: true
            font.family: StyleConstants.textIranSansDescriptionNormal.family
            font.pixelSize: 14
            color: StyleConstants.hint
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            // Two spaces between the price and its unit (see the chip above).
            spacing: priceSpace.advanceWidth
            TextMetrics {
                id: priceSpace
                font: price.font
                text: "  "
            }
            Text {
                id: price
                objectName: "priceLine"
                text: card.model.price
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textPlanPrice
            }
            Text {
                objectName: "priceUnit"
                text: "تومان"
                textFormat: Text.PlainText
                color: StyleConstants.hint
                font: StyleConstants.textNote
            }
        }
        // Left to right whatever the page direction: days : hours : minutes : seconds.
        Row {
            objectName: "offerCountdown"
            visible: card.model.offer && card.model.countdown !== null
            anchors.horizontalCenter: parent.horizontalCenter
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            spacing: 6
            Repeater {
                model: [{
                        "label": "روز",
                        "key": "days"
                    }, {
                        "label": "ساعت",
                        "key": "hours"
                    }, {
                        "label": "دقیقه",
                        "key": "minutes"
                    }, {
                        "label": "ثانیه",
                        "key": "seconds"
                    }]
                delegate: Row {
                    required property var modelData
                    required property int index
                    spacing: 6
                    Column {
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: card.model.countdown ? card.model.countdown[modelData.key] : "00"
                            textFormat: Text.PlainText
                            color: StyleConstants.orange
                            font: StyleConstants.textYekanTitleBoldLight
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.label
                            textFormat: Text.PlainText
                            color: StyleConstants.hint
                            font: StyleConstants.textTag
                        }
                    }
                    Text {
                        visible: index < 3
                        text: ":"
                        color: StyleConstants.orange
                        font: StyleConstants.textYekanTitleBoldLight
                    }
                }
            }
        }
        Rectangle {
            objectName: "buyButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 40
            height: 44
            radius: 12
            color: card.model.suggested ? StyleConstants.orange : StyleConstants.dark
            opacity: card.model.enabled ? 1 : 0.6
            Text {
                anchors.centerIn: parent
                text: card.model.buttonText
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textCardHeading
            }
            HoverHandler {
                cursorShape: card.model.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
            TapHandler {
                onTapped: if (card.model.enabled)
                    card.buy()
            }
        }
    }
    // The suggested plan's badge hangs from the card's upper edge.
    Rectangle {
        visible: card.model.suggested
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: badgeText.implicitWidth + 24
        height: 28
        radius: 14
        color: StyleConstants.orange
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: "پیشنهادی"
            textFormat: Text.PlainText
            color: StyleConstants.darkInk
            font: StyleConstants.textBadge
        }
    }
}
