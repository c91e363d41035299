import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The checkout of one plan: plan, discount code, gateway, order summary and the pay button.
Rectangle {
    id: page
    objectName: "checkoutPage"
    color: Theme.background

    property var plan
    property string domain
    property var gateways

    CheckoutController {
        id: controller
        plan: page.plan
        domain: page.domain
        gateways: page.gateways
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: content.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
        }

        Column {
            id: content
            objectName: "checkoutContent"
            width: Math.min(scroller.width - 48, 1200)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 24
            // The entrance: fade in and slide up by 5 % of the height.
            opacity: 0
            transform: Translate {
                id: slide
                y: content.height * 0.05
            }
            ParallelAnimation {
                running: true
                NumberAnimation {
                    target: content
                    property: "opacity"
                    to: 1
                    duration: 600
                    easing.type: Easing.OutQuad
                }
                NumberAnimation {
                    target: slide
                    property: "y"
                    to: 0
                    duration: 600
                    easing.type: Easing.OutQuad
                }
            }

            Row {
                objectName: "checkoutTitle"
                anchors.left: parent.left
                spacing: 10
                EvaIcon {
                    name: "shopping-cart-outline"
                    size: 28
                    color: StyleConstants.orange
                }
                Text {
                    text: "تکمیل خرید"
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textSubtitle
                }
            }

            Row {
                width: parent.width
                spacing: 24
                readonly property real unit: (width - spacing) / 5

                // First column: plan, discount, gateways.
                Column {
                    width: parent.unit * 3
                    spacing: 20

                    Rectangle {
                        objectName: "planSummaryCard"
                        width: parent.width
                        height: 120
                        radius: 20
                        color: StyleConstants.panel
                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 20
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16
                            Image {
                                width: 80
                                height: 80
                                sourceSize: Qt.size(80, 80)
                                source: controller.picture
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Text {
                                    anchors.left: parent.left
                                    text: "پلن انتخابی"
                                    textFormat: Text.PlainText
                                    color: StyleConstants.hint
                                    font: StyleConstants.textNote
                                }
                                Row {
                                    anchors.left: parent.left
                                    Text {
                                        text: "اشتراک "
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font: StyleConstants.textCheckoutPlan
                                    }
                                    Text {
                                        text: controller.planTime
                                        textFormat: Text.PlainText
                                        color: StyleConstants.orange
                                        font: StyleConstants.textCheckoutPlan
                                    }
                                    Text {
                                        text: " " + "روزه"
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font: StyleConstants.textCheckoutPlan
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "couponCard"
                        width: parent.width
                        height: couponColumn.height + 40
                        radius: 20
                        color: StyleConstants.panel
                        Column {
                            id: couponColumn
                            x: 20
                            y: 20
                            width: parent.width - 40
                            spacing: 14
                            Text {
                                anchors.left: parent.left
                                text: "کد تخفیف"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textButton
                            }
                            Row {
                                width: parent.width
                                height: 48
                                spacing: 12
                                Rectangle {
                                    width: (parent.width - parent.spacing) * 3 / 4
                                    height: parent.height
                                    radius: 12
                                    color: StyleConstants.dark
                                    border.width: controller.isCouponApplied ? 2 : 1
                                    border.color: controller.isCouponApplied ? StyleConstants.orange : StyleConstants.outline
                                    TextInput {
                                        id: couponField
                                        objectName: "couponField"
                                        anchors.fill: parent
                                        anchors.rightMargin: 36
                                        anchors.leftMargin: 36
                                        verticalAlignment: TextInput.AlignVCenter
                                        horizontalAlignment: TextInput.AlignHCenter
                                        enabled: !controller.isCouponApplied
                                        color: "white"
                                        font: StyleConstants.textCardBody
                                        text: controller.couponText
                                        onTextEdited: {
                                            controller.couponText = text;
                                            if (text !== controller.couponText)
                                                text = controller.couponText;
                                        }
                                        Text {
                                            anchors.centerIn: parent
                                            visible: couponField.text.length === 0
                                            text: "کد تخفیف را وارد کنید"
                                            textFormat: Text.PlainText
                                            color: StyleConstants.hint
                                            font: couponField.font
                                        }
                                    }
                                    EvaIcon {
                                        visible: controller.isCouponApplied
                                        name: "checkmark-circle-2-outline"
                                        size: 22
                                        color: StyleConstants.orange
                                        anchors.right: parent.right
                                        anchors.rightMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                Rectangle {
                                    objectName: "applyCouponButton"
                                    width: (parent.width - parent.spacing) / 4
                                    height: parent.height
                                    radius: 12
                                    color: controller.isCouponApplied ? StyleConstants.couponRemove : StyleConstants.orange
                                    BusyIndicator {
                                        anchors.centerIn: parent
                                        width: 28
                                        height: 28
                                        running: controller.isApplyingCoupon
                                        visible: running
                                    }
                                    Text {
                                        anchors.centerIn: parent
                                        visible: !controller.isApplyingCoupon
                                        text: controller.isCouponApplied ? "حذف" : "اعمال"
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font: StyleConstants.textCardHeading
                                    }
                                    HoverHandler {
                                        cursorShape: Qt.PointingHandCursor
                                    }
                                    TapHandler {
                                        onTapped: controller.applyCoupon()
                                    }
                                }
                            }
                            Rectangle {
                                objectName: "couponMessage"
                                visible: controller.isCouponApplied
                                width: parent.width
                                height: 48
                                radius: 12
                                color: StyleConstants.alpha(StyleConstants.orange, 0.15)
                                Row {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    EvaIcon {
                                        name: "gift-outline"
                                        size: 22
                                        color: StyleConstants.orange
                                    }
                                    Text {
                                        text: controller.appliedMessage
                                        textFormat: Text.PlainText
                                        color: "white"
                                        font: StyleConstants.textIranSansDescriptionNormal
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "gatewayCard"
                        visible: controller.showGateways
                        width: parent.width
                        height: gatewayColumn.height + 40
                        radius: 20
                        color: StyleConstants.panel
                        Column {
                            id: gatewayColumn
                            x: 20
                            y: 20
                            width: parent.width - 40
                            spacing: 10
                            Text {
                                anchors.left: parent.left
                                text: "درگاه پرداخت"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textButton
                            }
                            Repeater {
                                model: controller.gatewayRows
                                delegate: Rectangle {
                                    id: gatewayCell
                                    required property var modelData
                                    required property int index
                                    readonly property bool chosen: controller.selectedGatewayKey === modelData.key
                                    objectName: "gateway" + index
                                    width: gatewayColumn.width
                                    height: 52
                                    radius: 12
                                    color: gatewayCell.chosen ? StyleConstants.alpha(StyleConstants.orange, 0.12) : "transparent"
                                    border.width: gatewayCell.chosen ? 2 : 1
                                    border.color: gatewayCell.chosen ? StyleConstants.orange : StyleConstants.divider
                                    Row {
                                        anchors.left: parent.left
                                        anchors.leftMargin: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 12
                                        Rectangle {
                                            width: 20
                                            height: 20
                                            radius: 10
                                            color: "transparent"
                                            border.width: 2
                                            border.color: gatewayCell.chosen ? StyleConstants.orange : StyleConstants.hint
                                            anchors.verticalCenter: parent.verticalCenter
                                            Rectangle {
                                                anchors.centerIn: parent
                                                width: 10
                                                height: 10
                                                radius: 5
                                                visible: gatewayCell.chosen
                                                color: StyleConstants.orange
                                            }
                                        }
                                        Text {
                                            text: gatewayCell.modelData.name
                                            textFormat: Text.PlainText
                                            color: gatewayCell.chosen ? "white" : StyleConstants.hint
                                            font: gatewayCell.chosen ? StyleConstants.textCardHeading : StyleConstants.textCardBody
                                        }
                                    }
                                    HoverHandler {
                                        cursorShape: Qt.PointingHandCursor
                                    }
                                    TapHandler {
                                        onTapped: controller.selectGateway(gatewayCell.modelData.key)
                                    }
                                }
                            }
                        }
                    }
                }

                // Second column: the order summary and the pay button.
                Column {
                    width: parent.unit * 2
                    spacing: 20
                    Rectangle {
                        objectName: "priceSummaryCard"
                        width: parent.width
                        height: summary.height + 40
                        radius: 20
                        color: StyleConstants.panel
                        Column {
                            id: summary
                            x: 20
                            y: 20
                            width: parent.width - 40
                            spacing: 14
                            Text {
                                anchors.left: parent.left
                                text: "خلاصه سفارش"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textButton
                            }
                            PriceRow {
                                objectName: "originalRow"
                                visible: controller.showOriginal
                                label: "قیمت اصلی"
                                amount: controller.originalText
                                struck: true
                            }
                            PriceRow {
                                objectName: "discountRow"
                                visible: controller.showDiscount
                                label: "تخفیف"
                                amount: controller.discountText
                                tint: StyleConstants.discountTint
                            }
                            Rectangle {
                                visible: controller.showDiscount
                                width: parent.width
                                height: 1
                                color: StyleConstants.divider
                            }
                            PriceRow {
                                objectName: "finalRow"
                                label: "قیمت نهایی"
                                amount: controller.finalText
                                tint: StyleConstants.orange
                                big: true
                            }
                        }
                    }
                    Rectangle {
                        objectName: "payButton"
                        width: parent.width
                        height: 52
                        radius: 14
                        color: StyleConstants.orange
                        Row {
                            anchors.centerIn: parent
                            spacing: 10
                            EvaIcon {
                                name: "shopping-cart-outline"
                                size: 22
                            }
                            Text {
                                text: "پرداخت و خرید"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textButton
                            }
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: controller.proceedToPayment()
                        }
                    }
                }
            }
        }
    }

    component PriceRow: Item {
        property string label
        property string amount
        property bool struck: false
        property bool big: false
        property color tint: "white"
        width: parent ? parent.width : 0
        height: 30
        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: parent.label
            textFormat: Text.PlainText
            color: StyleConstants.hint
            font: parent.big ? StyleConstants.textYekanNormalLight : StyleConstants.textIranSansDescriptionNormal
        }
        Text {
            objectName: "amount"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: parent.amount + " " + "تومان"
            textFormat: Text.PlainText
            color: parent.tint
            font.strikeout: parent.struck
            font.family: StyleConstants.textYekanDescriptionBold.family
            font.pixelSize: parent.big ? 19 : 15
        }
    }
}
