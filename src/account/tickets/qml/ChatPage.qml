import QtQuick
import Kivorel.Core
import Kivorel.Account

// One ticket's conversation; the tickets page shows it for the selected ticket and
// "/chat" builds it from its arguments.
Item {
    id: page
    objectName: "chatPage"
    property string ticketID
    property string userID
    property bool canSendMessage: false
    property var departmentName

    ChatController {
        id: controller
        ticketID: page.ticketID
        userID: page.userID
        onRestoreText: text => messages.restore(text)
    }
    // The first read, once the view is up.
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }

    ChatDetail {
        id: detail
        anchors.fill: parent
        departmentName: page.departmentName === undefined || page.departmentName === null ? "" : page.departmentName
        departmentKnown: page.departmentName !== undefined && page.departmentName !== null
        isClosed: !page.canSendMessage
        opacity: 0
        transform: Translate {
            id: slide
            y: page.height * 0.04
        }
        chatMessages: ChatMessages {
            id: messages
            messages: controller.messages
            userID: page.userID
            canSendMessage: page.canSendMessage
            onSend: text => controller.send(text)
        }
    }
    // The entrance, once.
    ParallelAnimation {
        running: true
        NumberAnimation {
            target: detail
            property: "opacity"
            from: 0
            to: 1
            duration: 315
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: slide
            property: "y"
            to: 0
            duration: 338
            easing.type: Easing.OutCubic
        }
    }
}
