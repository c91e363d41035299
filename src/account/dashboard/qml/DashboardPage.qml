import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The signed-in user's home: e-mail banner, subscription and tickets, the cards of
// the account's lists, the service's social pages and sign-out.
Rectangle {
    id: page
    objectName: "dashboardPage"
    color: Theme.background

    DashboardController {
        id: controller
        onOpenSheet: {
            sheetLoader.active = true;
            sheetLoader.item.openFresh();
        }
        onCloseSheet: if (sheetLoader.item)
            sheetLoader.item.close()
    }

    // Made only while shown: with the record cached the page never shows either.
    Loader {
        anchors.centerIn: parent
        active: controller.status === DashboardController.Loading
        sourceComponent: LoadingPlaceholder {
        }
    }
    Loader {
        anchors.centerIn: parent
        active: controller.status === DashboardController.Failed
        sourceComponent: EmptyPlaceholder {
        }
    }

    Flickable {
        id: scroller
        objectName: "dashboardScroll"
        anchors.fill: parent
        visible: controller.status === DashboardController.Ready
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
        }

        Column {
            id: content
            width: scroller.width
            spacing: 0

            // The e-mail banner.
            Item {
                width: parent.width
                height: controller.showBanner ? banner.height + 32 : 0
                visible: controller.showBanner
                Rectangle {
                    id: banner
                    objectName: "emailBanner"
                    x: 16
                    y: 16
                    width: parent.width - 32
                    height: 64
                    radius: 16
                    color: StyleConstants.bannerRed
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 24
                        anchors.right: confirmButton.left
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideLeft
                        text: "جهت دسترسی به برخی از قسمت ها نیاز به تایید ایمیل می باشد"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textCardBody
                    }
                    Rectangle {
                        id: confirmButton
                        objectName: "confirmEmailButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: confirmLabel.implicitWidth + 40
                        height: 44
                        radius: 16
                        color: StyleConstants.orange
                        Text {
                            id: confirmLabel
                            anchors.centerIn: parent
                            text: "تایید ایمیل"
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textCardHeading
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: controller.confirmEmail()
                        }
                    }
                }
            }
            Item {
                width: 1
                height: controller.showBanner ? 0 : 16
            }

            // Subscription and tickets.
            Row {
                x: 16
                width: parent.width - 32
                height: 317
                spacing: 16
                readonly property real panelWidth: (width - spacing) / 2

                Rectangle {
                    objectName: "subscriptionCard"
                    width: parent.panelWidth
                    height: parent.height
                    radius: 32
                    color: StyleConstants.panel
                    border.width: 1
                    border.color: StyleConstants.divider

                    Row {
                        anchors.centerIn: parent
                        spacing: 40
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 0
                            Text {
                                objectName: "subscriptionStatus"
                                anchors.left: parent.left
                                text: controller.subscriptionActive ? "اشتراک شما فعال است!" : "اشتراک ندارید!"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textSubtitle
                            }
                            Item {
                                width: 1
                                height: 12
                                visible: controller.subscriptionActive
                            }
                            Rectangle {
                                objectName: "expiryChip"
                                visible: controller.subscriptionActive
                                anchors.left: parent.left
                                width: expiryText.implicitWidth + 24
                                height: expiryText.implicitHeight + 12
                                radius: 8
                                color: StyleConstants.panelLight
                                Text {
                                    id: expiryText
                                    anchors.centerIn: parent
                                    text: "تاریخ انقضا:" + " " + controller.expiryDate
                                    textFormat: Text.PlainText
                                    color: StyleConstants.hint
                                    font: StyleConstants.textNote
                                }
                            }
                            Item {
                                width: 1
                                height: 32
                            }
                            Text {
                                visible: controller.subscriptionActive
                                anchors.left: parent.left
                                text: "زمان باقی مانده اکانت شما:"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textIranSansDescriptionNormal
                            }
                            Item {
                                width: 1
                                height: 8
                                visible: controller.subscriptionActive
                            }
                            Item {
                                visible: controller.subscriptionActive
                                anchors.left: parent.left
                                width: countdownRow.width
                                height: countdownRow.height
                                // Days, hours, minutes: left to right whatever the page's direction.
                                Row {
                                    id: countdownRow
                                    objectName: "countdown"
                                    LayoutMirroring.enabled: false
                                    LayoutMirroring.childrenInherit: true
                                    // A fixed model: the numbers are bound in the
                                    // delegates, so a new value changes a text, not the rows.
                                    Repeater {
                                        model: ["روز", "ساعت", "دقیقه"]
                                        delegate: Row {
                                            required property string modelData
                                            required property int index
                                            Text {
                                                visible: index > 0
                                                leftPadding: 10
                                                rightPadding: 10
                                                text: ":"
                                                textFormat: Text.PlainText
                                                color: "white"
                                                font: StyleConstants.textButton
                                                anchors.verticalCenter: parent.verticalCenter
                                            }
                                            Column {
                                                spacing: 5
                                                Text {
                                                    objectName: "countdownNumber" + index
                                                    anchors.horizontalCenter: parent.horizontalCenter
                                                    text: index === 0 ? controller.countdown.days : index === 1 ? controller.countdown.hours : controller.countdown.minutes
                                                    textFormat: Text.PlainText
                                                    color: "white"
                                                    font: StyleConstants.textTitle
                                                }
                                                Text {
                                                    anchors.horizontalCenter: parent.horizontalCenter
                                                    text: modelData
                                                    textFormat: Text.PlainText
                                                    color: "white"
                                                    font: StyleConstants.textYekanDescription
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        // The gauge: display only.
                        Item {
                            id: gauge
                            objectName: "subscriptionGauge"
                            width: 150
                            height: 150
                            anchors.verticalCenter: parent.verticalCenter
                            property real shown: 0
                            readonly property real target: controller.percentage
                            onTargetChanged: shown = target
                            Component.onCompleted: shown = target
                            Behavior on shown  {
                                NumberAnimation {
                                    duration: 1000
                                    easing.type: Easing.OutCubic
                                }
                            }
                            onShownChanged: arc.requestPaint()
                            Canvas {
                                id: arc
                                anchors.fill: parent
                                onPaint: {
                                    const ctx = getContext("2d");
                                    ctx.reset();
                                    const r = width / 2 - 25 / 2;
                                    ctx.lineWidth = 25;
                                    ctx.strokeStyle = StyleConstants.alpha("white", 0.12);
                                    ctx.beginPath();
                                    ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI);
                                    ctx.stroke();
                                    if (gauge.shown <= 0)
                                        return;
                                    const start = 150 * Math.PI / 180;
                                    ctx.strokeStyle = StyleConstants.subscriptionGauge;
                                    ctx.beginPath();
                                    ctx.arc(width / 2, height / 2, r, start, start + 2 * Math.PI * gauge.shown / 100);
                                    ctx.stroke();
                                }
                            }
                            Text {
                                objectName: "gaugeLabel"
                                anchors.centerIn: parent
                                text: controller.percentageLabel
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textTitle
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "ticketsPanel"
                    width: parent.panelWidth
                    height: parent.height
                    radius: 32
                    color: StyleConstants.panel
                    border.width: 1
                    border.color: StyleConstants.divider
                    clip: true

                    Rectangle {
                        id: ticketsHeader
                        width: parent.width
                        height: 64
                        radius: 24
                        color: StyleConstants.panelLight
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 24
                            color: parent.color
                        }
                        Text {
                            objectName: "ticketsPanelTitle"
                            anchors.left: parent.left
                            anchors.leftMargin: 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: "تیکت های اخیر"
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textButton
                        }
                        Rectangle {
                            objectName: "newTicketButton"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: newTicketLabel.implicitWidth + 32
                            height: 40
                            radius: 12
                            color: StyleConstants.orange
                            Text {
                                id: newTicketLabel
                                anchors.centerIn: parent
                                text: "ثبت تیکت جدید"
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textIranSansDescriptionNormal
                            }
                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }
                            TapHandler {
                                onTapped: controller.openNewTicket()
                            }
                        }
                    }
                    // Made only while the list is empty: a page opened again shows rows at once.
                    Loader {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: ticketsHeader.bottom
                        active: controller.ticketsEmpty
                        sourceComponent: EmptyPlaceholder {
                            objectName: "ticketsEmpty"
                            scale: 0.6
                            transformOrigin: Item.Top
                        }
                    }
                    ListView {
                        id: ticketList
                        objectName: "ticketList"
                        anchors.top: ticketsHeader.bottom
                        anchors.topMargin: 16
                        anchors.bottom: parent.bottom
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        visible: !controller.ticketsEmpty
                        clip: true
                        // Rows are made as they scroll in: the first frame makes only the
                        // three the panel shows.
                        cacheBuffer: 0
                        model: controller.tickets
                        // The rows are made as the tickets arrive, not at the next frame's
                        // polish, so that frame already shows them.
                        Connections {
                            target: controller
                            function onTicketsChanged() {
                                ticketList.forceLayout();
                            }
                        }
                        footer: Item {
                            width: 1
                            height: 16
                        }
                        boundsBehavior: Flickable.StopAtBounds
                        delegate: Item {
                            id: row
                            readonly property int rowIndex: index
                            readonly property string ticketId: model.id
                            readonly property string title: model.title
                            readonly property string date: model.date
                            readonly property string departName: model.departName
                            readonly property string statusLabel: model.statusLabel
                            readonly property string statusCode: model.statusCode
                            readonly property bool shown: title !== ""
                            width: ticketList.width
                            height: shown ? card.height + (rowIndex > 0 ? 16 : 0) : 0
                            visible: shown
                            Rectangle {
                                id: card
                                objectName: "ticketCard" + row.rowIndex
                                y: row.rowIndex > 0 ? 16 : 0
                                width: parent.width
                                height: 84
                                radius: 16
                                color: StyleConstants.dark
                                readonly property color chipColor: row.statusCode === "u-answer" ? StyleConstants.orange : row.statusCode === "answer" ? StyleConstants.green : StyleConstants.hint
                                Text {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.right: chip.left
                                    anchors.rightMargin: 12
                                    y: 14
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideLeft
                                    text: row.title
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font: StyleConstants.textCardHeading
                                }
                                Rectangle {
                                    id: chip
                                    visible: row.statusLabel !== ""
                                    anchors.right: parent.right
                                    anchors.rightMargin: 16
                                    y: 10
                                    width: chipText.implicitWidth + 20
                                    height: chipText.implicitHeight + 8
                                    radius: 8
                                    color: "transparent"
                                    border.width: 2
                                    border.color: card.chipColor
                                    Text {
                                        id: chipText
                                        anchors.centerIn: parent
                                        text: row.statusLabel
                                        textFormat: Text.PlainText
                                        color: card.chipColor
                                        font: StyleConstants.textYekanSmall
                                    }
                                }
                                Row {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.bottom: parent.bottom
                                    anchors.bottomMargin: 12
                                    spacing: 8
                                    EvaIcon {
                                        name: "folder-outline"
                                        size: 20
                                    }
                                    Text {
                                        text: row.departName
                                        textFormat: Text.PlainText
                                        color: StyleConstants.hint
                                        font: StyleConstants.textNote
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Text {
                                        text: "آخرین بروزرسانی: " + row.date
                                        textFormat: Text.PlainText
                                        color: StyleConstants.hint
                                        font: StyleConstants.textDashboardUpdated
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                HoverHandler {
                                    cursorShape: Qt.PointingHandCursor
                                }
                                TapHandler {
                                    onTapped: controller.openTicket(row.ticketId)
                                }
                            }
                        }
                    }
                }
            }
            Item {
                width: 1
                height: 16
            }

            // The account's lists and the social card.
            Row {
                x: 16
                width: parent.width - 32
                spacing: 16
                readonly property real cardWidth: (width - 3 * spacing) / 4

                DashboardOptionCard {
                    objectName: "requestsCard"
                    width: parent.cardWidth
                    label: "درخواست فیلم"
                    icon: "dashboard_options_1"
                    topColor: StyleConstants.requestsCardTop
                    bottomColor: StyleConstants.requestsCardBottom
                    count: controller.requestsCount
                    hasPlus: true
                    onShowAll: controller.openRequests()
                    onPlus: controller.openRequests()
                }
                DashboardOptionCard {
                    objectName: "publicListsCard"
                    width: parent.cardWidth
                    label: "لیست تماشا عمومی"
                    icon: "play_series"
                    topColor: StyleConstants.publicListsCardTop
                    bottomColor: StyleConstants.publicListsCardBottom
                    count: controller.watchlistCount
                    hasPlus: true
                    onShowAll: controller.openPublicLists()
                    onPlus: controller.openPublicLists()
                }
                DashboardOptionCard {
                    objectName: "purchasesCard"
                    width: parent.cardWidth
                    label: "سوابق خرید اشتراک"
                    icon: "transactions"
                    topColor: StyleConstants.purchasesCardTop
                    bottomColor: StyleConstants.purchasesCardBottom
                    count: controller.transactionsCount
                    onShowAll: controller.openTransactions()
                }
                Rectangle {
                    objectName: "socialCard"
                    width: parent.cardWidth
                    height: 236
                    radius: 32
                    color: StyleConstants.panel
                    Column {
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 0
                        readonly property real rowHeight: (height - 2) / 3
                        DashboardSocialRow {
                            objectName: "instagramRow"
                            width: parent.width
                            height: parent.rowHeight
                            title: "اینستاگرام"
                            subtitle: "پیج کیورل را دنبال کنید"
                            icon: "qrc:/assets/image/instagram.svg"
                            fromColor: StyleConstants.instagramFrom
                            toColor: StyleConstants.instagramTo
                            onTapped: controller.openInstagram()
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: StyleConstants.divider
                        }
                        DashboardSocialRow {
                            objectName: "telegramRow"
                            width: parent.width
                            height: parent.rowHeight
                            title: "تلگرام"
                            subtitle: "کانال کیورل را دنبال کنید"
                            icon: "qrc:/assets/image/telegram.svg"
                            fromColor: StyleConstants.telegramFrom
                            toColor: StyleConstants.telegramTo
                            onTapped: controller.openTelegram()
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: StyleConstants.divider
                        }
                        Item {
                            width: parent.width
                            height: parent.rowHeight
                            Rectangle {
                                id: logoutButton
                                objectName: "logoutButton"
                                anchors.centerIn: parent
                                width: parent.width
                                height: 48
                                radius: 16
                                border.width: 1
                                border.color: StyleConstants.alpha(StyleConstants.logoutRed, 0.25)
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop {
                                        position: 0
                                        color: StyleConstants.alpha(StyleConstants.logoutRed, 0.18)
                                    }
                                    GradientStop {
                                        position: 1
                                        color: StyleConstants.alpha(StyleConstants.logoutRed, 0.08)
                                    }
                                }
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 8
                                    EvaIcon {
                                        name: "log-out-outline"
                                        size: 18
                                        color: StyleConstants.alpha(StyleConstants.logoutRed, 0.95)
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Text {
                                        text: "خروج از حساب"
                                        textFormat: Text.PlainText
                                        color: StyleConstants.alpha(StyleConstants.logoutRed, 0.95)
                                        font: StyleConstants.textCardHeading
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                HoverHandler {
                                    cursorShape: Qt.PointingHandCursor
                                }
                                TapHandler {
                                    onTapped: controller.logout()
                                }
                            }
                        }
                    }
                }
            }
            Item {
                width: 1
                height: 16
            }
        }
    }

    // The code sheet, made at its first opening (the page's first frame does not show
    // it), its content anew for each opening.
    Loader {
        id: sheetLoader
        active: false
        // A loader makes items only: the sheet lies on an item of its own.
        sourceComponent: Item {
            function openFresh() {
                sheetContent.active = false;
                sheetContent.active = true;
                controller.sheetShown = true;
                sheet.open();
            }
            function close() {
                sheet.close();
            }
            Popup {
                id: sheet
                objectName: "emailCodeSheet"
                parent: Overlay.overlay
                modal: true
                closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
                width: parent ? Math.min(parent.width, 560) : 0
                height: parent ? Math.min(parent.height * 0.85, sheetContent.implicitHeight + 64) : 0
                x: parent ? (parent.width - width) / 2 : 0
                y: parent ? parent.height - height : 0
                padding: 24
                focus: true
                onOpened: if (sheetContent.item)
                    sheetContent.item.focusCode()
                onClosed: {
                    controller.sheetShown = false;
                    sheetContent.active = false;
                }
                enter: Transition {
                    NumberAnimation {
                        property: "y"
                        from: sheet.parent ? sheet.parent.height : 0
                        duration: 250
                        easing.type: Easing.OutCubic
                    }
                }
                background: Rectangle {
                    color: StyleConstants.panelLight
                    radius: 16
                    Rectangle {
                        anchors {
                            horizontalCenter: parent.horizontalCenter
                            top: parent.top
                            topMargin: 8
                        }
                        width: 40
                        height: 4
                        radius: 2
                        color: StyleConstants.hint
                    }
                }
                contentItem: Flickable {
                    // A popup lies on the window's overlay, outside the page tree: it
                    // reads the way the page reads.
                    LayoutMirroring.enabled: page.LayoutMirroring.enabled
                    LayoutMirroring.childrenInherit: true
                    contentHeight: sheetContent.implicitHeight
                    clip: true
                    Loader {
                        id: sheetContent
                        width: parent.width
                        active: false
                        sourceComponent: VerifyEmailCode {
                            objectName: "verifyEmailCode"
                            width: sheetContent.width
                            codeLength: 6
                            onSubmitted: code => controller.submitCode(code)
                        }
                    }
                }
            }
        }
    }
}
