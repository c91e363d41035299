import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The support desk: the user's tickets beside the selected ticket's conversation, under
// a header with the new-ticket button.
Rectangle {
    id: page
    objectName: "ticketsPage"
    property string initialTicketID
    readonly property alias controller: controller
    color: Theme.background

    TicketsController {
        id: controller
        initialTicketID: page.initialTicketID
    }
    // The first load, once per opening.
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }

    // The header.
    Item {
        id: header
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.left: parent.left
        anchors.margins: 24
        height: 56
        Rectangle {
            id: headerTile
            objectName: "ticketsHeaderTile"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 12
            color: StyleConstants.alpha(StyleConstants.orange, 0.15)
            EvaIcon {
                anchors.centerIn: parent
                name: "message-circle-outline"
                size: 24
                color: StyleConstants.orange
            }
        }
        StyledText {
            objectName: "ticketsTitle"
            anchors.left: headerTile.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            textStyle: "textYekanTitleBoldLight"
            text: "تیکت های اخیر"
        }
        Rectangle {
            objectName: "ticketsNewTicketButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: newLabel.implicitWidth + 40
            height: 44
            radius: 12
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: StyleConstants.orange
                }
                GradientStop {
                    position: 1
                    color: Qt.darker(StyleConstants.orange, 1.25)
                }
            }
            StyledText {
                id: newLabel
                anchors.centerIn: parent
                textStyle: "textYekanDescriptionBold"
                text: "ارسال تیکت جدید"
            }
            TapHandler {
                onTapped: ticketDialog.open()
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }

    Item {
        id: area
        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.right: parent.right
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.leftMargin: 24
        anchors.bottomMargin: 24

        LoadingPlaceholder {
            objectName: "ticketsLoading"
            anchors.centerIn: parent
            visible: controller.loading
        }
        EmptyPlaceholder {
            objectName: "ticketsEmpty"
            anchors.centerIn: parent
            visible: !controller.loading && controller.empty
        }

        // The split view: 35 shares of the width for the list, 65 for the conversation.
        Item {
            id: split
            objectName: "ticketsSplit"
            anchors.fill: parent
            visible: !controller.loading && !controller.empty
            readonly property real listWidth: (width - 16) * 35 / 100
            property bool animated: false
            opacity: 0
            onVisibleChanged: if (visible && !animated) {
                animated = true;
                hero.start();
            }
            Component.onCompleted: if (visible && !animated) {
                animated = true;
                hero.start();
            }
            transform: [
                Scale {
                    id: heroScale
                    origin.x: split.width / 2
                    origin.y: 0
                    xScale: heroScale.s
                    yScale: heroScale.s
                    property real s: 0.95
                },
                Translate {
                    id: heroSlide
                    y: split.height * 0.06
                }
            ]
            property real rowsProgress: 0

            SequentialAnimation {
                id: hero
                ParallelAnimation {
                    NumberAnimation {
                        target: split
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 455
                        easing.type: Easing.OutQuad
                    }
                    NumberAnimation {
                        target: heroScale
                        property: "s"
                        from: 0.95
                        to: 1
                        duration: 560
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        target: heroSlide
                        property: "y"
                        to: 0
                        duration: 490
                        easing.type: Easing.OutCubic
                    }
                    SequentialAnimation {
                        PauseAnimation {
                            duration: 150
                        }
                        NumberAnimation {
                            target: split
                            property: "rowsProgress"
                            from: 0
                            to: 1
                            duration: 900
                        }
                    }
                }
            }

            // The ticket list.
            Rectangle {
                id: listPanel
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: split.listWidth
                radius: 16
                color: StyleConstants.panel

                Item {
                    id: listHeader
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.left: parent.left
                    height: 56
                    StyledText {
                        id: listTitle
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "textYekanDescriptionBold"
                        text: "تیکت ها"
                    }
                    Rectangle {
                        objectName: "ticketsBadge"
                        anchors.left: listTitle.right
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        height: 22
                        width: Math.max(22, badgeText.implicitWidth + 12)
                        radius: 11
                        color: StyleConstants.orange
                        Text {
                            id: badgeText
                            objectName: "ticketsBadgeText"
                            anchors.centerIn: parent
                            text: controller.count
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textKivorelSliderRate
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: StyleConstants.divider
                    }
                }

                ListView {
                    id: ticketList
                    objectName: "ticketsPageList"
                    anchors.top: listHeader.bottom
                    anchors.right: parent.right
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    clip: true
                    model: controller.tickets
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    ScrollBar.vertical: ScrollBar {
                    }
                    // More tickets within 100 pixels of the end, or pulled past it. Asked on the
                    // next turn: the footer's height follows the loading flag that asking sets,
                    // and a footer that shrinks at the end moves the content at once; asked from
                    // inside that move, the footer's height would feed on itself.
                    onContentYChanged: endCheck.restart()
                    Timer {
                        id: endCheck
                        interval: 0
                        onTriggered: if (ticketList.count > 0 && ticketList.contentHeight > 0)
                            controller.nearEnd(ticketList.contentHeight + ticketList.originY - ticketList.height - ticketList.contentY)
                    }
                    delegate: Column {
                        id: rowHolder
                        required property int index
                        required property var model
                        width: ListView.view.width
                        TicketRow {
                            width: parent.width
                            index: rowHolder.index
                            model: rowHolder.model
                            selected: controller.hasSelection && rowHolder.model.id === controller.selectedId
                            statusColor: controller.statusColor(rowHolder.model.statusCode)
                            entrance: {
                                const start = 0.06 * rowHolder.index;
                                const end = Math.min(1, 0.35 + 0.06 * rowHolder.index);
                                if (start >= 1)
                                    return 1;
                                return Math.max(0, Math.min(1, (split.rowsProgress - start) / (end - start)));
                            }
                            onTapped: controller.select(rowHolder.model.id)
                        }
                        Rectangle {
                            visible: rowHolder.model.title.length > 0
                            x: 12
                            width: parent.width - 24
                            height: 1
                            color: StyleConstants.divider
                        }
                    }
                    footer: Item {
                        width: ListView.view ? ListView.view.width : 0
                        height: controller.loadingMore ? 24 : 0
                        ProgressBar {
                            objectName: "ticketsMoreProgress"
                            visible: controller.loadingMore
                            anchors.centerIn: parent
                            width: parent.width - 24
                            height: 3
                            indeterminate: true
                            background: Rectangle {
                                color: StyleConstants.divider
                            }
                            contentItem: Rectangle {
                                color: StyleConstants.orange
                                opacity: 0.8
                            }
                        }
                    }
                }
            }

            // The conversation.
            Item {
                id: chatSide
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: listPanel.right
                anchors.leftMargin: 16

                Rectangle {
                    objectName: "chatPlaceholder"
                    anchors.fill: parent
                    visible: !chatLoader.active
                    radius: 16
                    color: StyleConstants.panel
                    Column {
                        anchors.centerIn: parent
                        spacing: 16
                        EvaIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "message-circle-outline"
                            size: 72
                            color: StyleConstants.hint
                        }
                        StyledText {
                            textStyle: "textCaptionSemiWhite"
                            text: "یک تیکت را برای مشاهده انتخاب کنید"
                        }
                    }
                }
                Loader {
                    id: chatLoader
                    anchors.fill: parent
                    active: controller.hasSelection && controller.hasUser
                    sourceComponent: ChatPage {
                        ticketID: controller.selectedId
                        userID: controller.userID
                        canSendMessage: controller.canSendMessage
                        departmentName: controller.selectedDepartKnown ? controller.selectedDepartName : undefined
                    }
                }
                // Over the conversation while a newly selected ticket loads.
                Rectangle {
                    id: overlay
                    objectName: "chatLoadingOverlay"
                    anchors.fill: parent
                    visible: controller.chatLoading
                    radius: 16
                    color: StyleConstants.alpha(StyleConstants.panel, 0.95)
                    TapHandler {
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 12
                        Rectangle {
                            id: pulse
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 64
                            height: 64
                            radius: 32
                            color: StyleConstants.orange
                            SequentialAnimation on opacity  {
                                running: overlay.visible
                                loops: Animation.Infinite
                                NumberAnimation {
                                    from: 0.3
                                    to: 1
                                    duration: 1500
                                }
                                NumberAnimation {
                                    from: 1
                                    to: 0.3
                                    duration: 1500
                                }
                            }
                            SequentialAnimation on scale  {
                                running: overlay.visible
                                loops: Animation.Infinite
                                NumberAnimation {
                                    from: 0.8
                                    to: 1
                                    duration: 1500
                                }
                                NumberAnimation {
                                    from: 1
                                    to: 0.8
                                    duration: 1500
                                }
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                width: 40
                                height: 40
                                running: overlay.visible
                                palette.dark: "white"
                            }
                        }
                        StyledText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            textStyle: "textYekanDescriptionBold"
                            text: "در حال بارگذاری پیامها..."
                            opacity: 0
                            NumberAnimation on opacity  {
                                running: overlay.visible
                                from: 0
                                to: 1
                                duration: 800
                            }
                        }
                        StyledText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            textStyle: "textYekanDescription"
                            text: "لطفاً صبر کنید"
                            opacity: 0
                            NumberAnimation on opacity  {
                                running: overlay.visible
                                from: 0
                                to: 0.7
                                duration: 1000
                            }
                        }
                    }
                }
            }
        }
    }

    TicketDialog {
        id: ticketDialog
        pageMirrored: page.LayoutMirroring.enabled
    }
}
