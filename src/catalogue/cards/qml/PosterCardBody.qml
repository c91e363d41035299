import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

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
    implicitHeight: column.implicitHeight

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: body.card.open(body.filmCard)
    }

    Column {
        id: column
        width: parent.width
        spacing: 0

        // The buttons' items are made only for a card that shows one of them.
        Loader {
            active: body.showDelete || (body.filmCard && body.showAdd)
            width: column.width
            sourceComponent: Column {
                Repeater {
                    model: [
                        { shown: body.showDelete, label: "حذف", tint: "#E7232B", action: body.onDelete },
                        { shown: body.filmCard && body.showAdd, label: "افزودن", tint: StyleConstants.green, action: body.onAdd }
                    ]
                    delegate: Item {
                        required property var modelData
                        visible: modelData.shown
                        width: column.width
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
            width: Math.min(200, column.width); height: 260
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
        Item { width: 1; height: 8 }
        Text {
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
        Item { width: 1; height: 4 }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: body.filmCard ? filmChip : seriesChip
        }
        Component {
            id: filmChip
            RateWidget { rate: body.card.rate; percentLike: body.card.percentLike; release: body.card.release }
        }
        Component {
            id: seriesChip
            StatusRateWidget { rate: body.card.status; release: body.card.release }
        }
    }
}
