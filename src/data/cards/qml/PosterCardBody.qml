import QtQuick
import Kivorel.Core
import Kivorel.Data

// The poster card's column: optional buttons, poster with its marks, title, chip.
Item {
    id: body
    property var item
    property bool filmCard: true
    property bool showDelete: false
    property bool showAdd: false
    property var onDelete
    property var onAdd
    readonly property PosterCard card: PosterCard { item: body.item }

    implicitWidth: 200
    implicitHeight: chip.y + chip.height

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: body.card.open(body.filmCard)
    }

    // Stacked by hand rather than in a Column with spacer items: a row makes many cards.
    // The buttons' items are made only for a card that shows one of them.
    Loader {
        id: buttons
        active: body.showDelete || (body.filmCard && body.showAdd)
        width: body.width
        sourceComponent: Column {
            Repeater {
                model: [
                    { shown: body.showDelete, label: "حذف", tint: "#E7232B", action: body.onDelete },
                    { shown: body.filmCard && body.showAdd, label: "افزودن", tint: StyleConstants.green, action: body.onAdd }
                ]
                delegate: Item {
                    required property var modelData
                    visible: modelData.shown
                    width: body.width
                    height: visible ? button.height + 8 : 0
                    Rectangle {
                        id: button
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: label.implicitWidth + 32; height: label.implicitHeight + 16
                        radius: 8
                        color: modelData.tint
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: modelData.label
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 12
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: if (modelData.action) modelData.action()
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: posterBox
        y: buttons.height
        width: Math.min(200, body.width); height: 260
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 16
        color: StyleConstants.panelLight
        clip: true
        GetCoverBadge {
            anchors.fill: parent
            image: body.card.image
            dubbed: body.card.dubbed
            subtitle: body.card.subtitle
            online: body.card.online
            plot: body.card.plot
            rate: body.card.rate
            hasRate: body.card.hasRate
            percentLike: body.card.percentLike
        }
    }
    Text {
        id: title
        y: posterBox.y + posterBox.height + 8
        width: parent.width
        objectName: "posterTitle"
        text: body.card.shortTitle
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.fontOf("Poppins", Responsive.isMobile(body.Window.width) ? 14 : 16)
        horizontalAlignment: Text.AlignHCenter
        LayoutMirroring.enabled: false
        elide: Text.ElideRight
    }
    RateWidget {
        id: chip
        y: title.y + title.height + 4
        anchors.horizontalCenter: parent.horizontalCenter
        showOutOfTen: body.filmCard
        rate: body.filmCard ? body.card.rate : body.card.status
        percentLike: body.filmCard ? body.card.percentLike : undefined
        release: body.card.release
    }
}
