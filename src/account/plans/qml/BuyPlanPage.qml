import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The subscription plans: a header with the service's message and a masonry grid of cards.
Rectangle {
    id: page
    objectName: "buyPlanPage"
    color: Theme.background

    BuyPlanController {
        id: controller
    }
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }

    LoadingPlaceholder {
        anchors.centerIn: parent
        visible: controller.status === BuyPlanController.Loading
    }
    EmptyPlaceholder {
        anchors.centerIn: parent
        visible: controller.status === BuyPlanController.Empty
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: controller.status === BuyPlanController.Ready
        contentHeight: content.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 24
            y: 16
            width: scroller.width - 48
            spacing: 28

            // Header, right to left: icon, title, then the message box at the far side.
            Item {
                width: parent.width
                height: Math.max(48, tip.visible ? tip.height : 0)
                Row {
                    objectName: "plansTitle"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    EvaIcon {
                        name: "shopping-bag-outline"
                        size: 28
                        color: StyleConstants.orange
                    }
                    Text {
                        text: "تعرفه های خرید اشتراک"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textSubtitle
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Rectangle {
                    id: tip
                    objectName: "vipMessage"
                    visible: controller.hasVipMessage
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(tipText.implicitWidth + 32, parent.width * 0.55)
                    height: tipText.height + 20
                    radius: 12
                    color: StyleConstants.orange
                    Text {
                        id: tipText
                        x: 16
                        y: 10
                        width: parent.width - 32
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        // Only the tags the controller kept: no pictures, no links.
                        textFormat: Text.StyledText
                        text: controller.vipMessage
                        color: StyleConstants.darkInk
                        font: StyleConstants.textIranSansDescriptionNormal
                    }
                }
            }

            // The masonry grid: each card into the shortest column, from the right.
            Item {
                id: grid
                objectName: "planGrid"
                width: parent.width
                readonly property int columns: controller.columnsFor(page.width)
                readonly property real gap: 20
                readonly property real columnWidth: (width - gap * (columns - 1)) / columns
                property var places: []
                height: 0
                function relayout() {
                    var heights = [];
                    for (var i = 0; i < cards.count; ++i) {
                        var card = cards.itemAt(i);
                        heights.push(card ? card.implicitHeight : 0);
                    }
                    places = Masonry.place(heights, columns, gap);
                    height = Masonry.height(heights, columns, gap) + 16;
                }
                onColumnsChanged: relayout()
                Repeater {
                    id: cards
                    model: controller.plans
                    onCountChanged: Qt.callLater(grid.relayout)
                    delegate: PlanCardView {
                        required property int index
                        readonly property var place: grid.places[index]
                        objectName: "planCard" + index
                        width: grid.columnWidth
                        height: implicitHeight
                        x: place ? grid.width - (place.column + 1) * grid.columnWidth - place.column * grid.gap : 0
                        y: place ? place.y + 16 : 0
                        onImplicitHeightChanged: Qt.callLater(grid.relayout)
                        onBuy: controller.buy(index)
                    }
                }
            }
        }
    }
}
