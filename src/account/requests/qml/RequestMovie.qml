import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The user's title requests: a table of them with their status and answer, and the button
// of a new request. The page paints no background of its own: the window behind it has
// the same colour, and a second full-window fill costs every frame of a flick.
Item {
    id: page
    objectName: "requestMoviePage"

    RequestMovieController {
        id: controller
    }
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }

    // Column shares, right to left: name 3, reference 2, status 2, answer 2.
    readonly property var shares: [3, 2, 2, 2]
    readonly property real unit: (page.width - 48 - 32) / 9

    Item {
        id: titleRow
        x: 24
        y: 16
        width: parent.width - 48
        height: 56
        Row {
            objectName: "requestsTitle"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            EvaIcon {
                name: "film-outline"
                size: 28
                color: StyleConstants.orange
            }
            Text {
                text: "درخواست فیلم / سریال"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textSubtitle
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                id: sendButton
                objectName: "openRequestDialog"
                width: sendRow.implicitWidth + 32
                height: 44
                radius: 12
                color: controller.canSend ? StyleConstants.orange : StyleConstants.alpha(StyleConstants.orange, 0.35)
                layer.enabled: controller.canSend
                Row {
                    id: sendRow
                    anchors.centerIn: parent
                    spacing: 8
                    EvaIcon {
                        name: "paper-plane-outline"
                        size: 20
                    }
                    Text {
                        text: "ارسال درخواست"
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textCardHeading
                    }
                }
                HoverHandler {
                    cursorShape: controller.canSend ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
                TapHandler {
                    enabled: controller.canSend
                    onTapped: dialog.open()
                }
            }
            Rectangle {
                objectName: "requestStatusMessage"
                visible: controller.statusMessage !== ""
                width: Math.min(messageText.implicitWidth + 24, titleRow.width / 2)
                height: 44
                radius: 12
                color: StyleConstants.bannerRed
                Text {
                    id: messageText
                    anchors.centerIn: parent
                    width: parent.width - 24
                    elide: Text.ElideLeft
                    horizontalAlignment: Text.AlignHCenter
                    text: controller.statusMessage
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textIranSansDescriptionNormal
                }
            }
        }
    }

    LoadingPlaceholder {
        anchors.centerIn: parent
        visible: controller.status === RequestMovieController.Loading
    }
    EmptyPlaceholder {
        anchors.centerIn: parent
        visible: controller.status === RequestMovieController.Empty
    }

    Item {
        id: table
        anchors.top: titleRow.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 24
        width: parent.width - 48
        visible: controller.status === RequestMovieController.Ready

        Rectangle {
            id: header
            width: parent.width
            height: 52
            radius: 12
            color: StyleConstants.panel
            Row {
                anchors.fill: parent
                anchors.rightMargin: 16
                anchors.leftMargin: 16
                Repeater {
                    model: ["نام فیلم یا سریال", "ارجاع", "وضعیت", "توضیحات"]
                    delegate: Text {
                        objectName: "requestsHeading" + index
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
            objectName: "requestsList"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: controller.rows
            ScrollBar.vertical: ScrollBar {
            }
            delegate: Rectangle {
                id: row
                required property int index
                required property var model
                objectName: "requestRow" + index
                width: list.width
                height: 56
                color: index % 2 === 0 ? Theme.background : StyleConstants.panel
                Row {
                    anchors.fill: parent
                    anchors.rightMargin: 16
                    anchors.leftMargin: 16
                    Cell {
                        share: 0
                        text: row.model.name
                    }
                    Cell {
                        objectName: "reference"
                        share: 1
                        text: row.model.reference
                        color: row.model.linked ? StyleConstants.orange : "white"
                        font.underline: row.model.linked
                        HoverHandler {
                            cursorShape: row.model.linked ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                        TapHandler {
                            onTapped: controller.openReference(row.index)
                        }
                    }
                    Cell {
                        share: 2
                        text: row.model.statusText
                        color: row.model.statusColor
                    }
                    Cell {
                        share: 3
                        text: row.model.answer
                    }
                }
            }
        }
    }

    RequestMovieDialog {
        id: dialog
        pageMirrored: page.LayoutMirroring.enabled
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
