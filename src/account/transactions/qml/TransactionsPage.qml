import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Data
import Kivorel.Account

// The purchase history: one page of 20 payments in a table, the number bar below.
Rectangle {
    id: page
    objectName: "transactionsPage"
    color: Theme.background

    TransactionsController {
        id: controller
    }
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }
    // Back on top after another list moved the shared page number.
    onVisibleChanged: if (visible)
        controller.shownAgain()

    // Column shares, right to left: # 1, amount 2, code 3, status 2, time 1, date 1.
    readonly property var shares: [1, 2, 3, 2, 1, 1]
    readonly property real unit: (table.width - 32) / 10

    LoadingPlaceholder {
        anchors.centerIn: parent
        visible: controller.isLoading
    }
    EmptyPlaceholder {
        anchors.centerIn: parent
        visible: !controller.isLoading && controller.empty
    }

    Item {
        id: table
        anchors.fill: parent
        anchors.margins: 24
        visible: !controller.isLoading && !controller.empty

        Row {
            id: title
            objectName: "transactionsTitle"
            anchors.left: parent.left
            spacing: 10
            EvaIcon {
                name: "credit-card-outline"
                size: 28
                color: StyleConstants.orange
            }
            Text {
                text: "سوابق خرید اشتراک"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textSubtitle
            }
        }
        Rectangle {
            id: header
            objectName: "transactionsHeader"
            anchors.top: title.bottom
            anchors.topMargin: 20
            width: parent.width
            height: 52
            radius: 12
            color: StyleConstants.panel
            Row {
                anchors.fill: parent
                anchors.rightMargin: 16
                anchors.leftMargin: 16
                Repeater {
                    model: ["#", "مبلغ", "کد تراکنش", "وضعیت", "ساعت", "تاریخ"]
                    delegate: Text {
                        objectName: "transactionsHeading" + index
                        required property string modelData
                        required property int index
                        width: page.unit * page.shares[index]
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        textFormat: Text.PlainText
                        color: StyleConstants.hint
                        font: StyleConstants.textYekanDescriptionBold
                    }
                }
            }
        }
        ListView {
            id: list
            objectName: "transactionsList"
            anchors.top: header.bottom
            anchors.topMargin: 6
            anchors.bottom: paginator.top
            anchors.bottomMargin: 12
            width: parent.width
            clip: true
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            model: controller.rows
            ScrollBar.vertical: ScrollBar {
            }
            // The rows are changed in place, so a new page is shown from its top here.
            readonly property bool loading: controller.isLoading
            onLoadingChanged: if (!loading)
                positionViewAtBeginning()
            delegate: Rectangle {
                id: row
                required property int index
                required property var model
                objectName: "transactionRow" + index
                width: list.width
                height: 52
                radius: 12
                color: index % 2 === 0 ? Theme.background : StyleConstants.panel
                Row {
                    anchors.fill: parent
                    anchors.rightMargin: 16
                    anchors.leftMargin: 16
                    Cell {
                        share: 0
                        text: row.model.number
                    }
                    Cell {
                        share: 1
                        text: row.model.amount
                    }
                    Cell {
                        share: 2
                        text: row.model.code
                    }
                    Item {
                        width: page.unit * page.shares[3]
                        height: parent.height
                        Rectangle {
                            objectName: "statusChip"
                            anchors.centerIn: parent
                            width: chipText.implicitWidth + 20
                            height: 28
                            radius: 14
                            color: "transparent"
                            border.width: 1
                            border.color: row.model.statusColor
                            Text {
                                id: chipText
                                anchors.centerIn: parent
                                text: row.model.statusText
                                textFormat: Text.PlainText
                                color: row.model.statusColor
                                font: StyleConstants.textNote
                            }
                        }
                    }
                    Cell {
                        share: 4
                        text: row.model.time
                    }
                    Cell {
                        share: 5
                        text: row.model.date
                    }
                }
            }
        }
        CustomNumberPaginator {
            id: paginator
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            totalPages: controller.totalPages
            onPageChanged: p => controller.pageChosen(p)
        }
    }

    component Cell: Text {
        property int share
        width: page.unit * page.shares[share]
        height: parent ? parent.height : 0
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textIranSansDescriptionNormal
    }
}
