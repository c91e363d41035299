import QtQuick
import Kivorel.Core
import Kivorel.Data

// A sideways row of poster cards, 16 apart, each easing in by its place.
ListView {
    id: row
    property var cards: []
    width: parent ? parent.width : 800
    orientation: ListView.Horizontal
    spacing: 16
    leftMargin: 16
    rightMargin: 16
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    model: cards
    delegate: Item {
        id: cell
        required property var modelData
        required property int index
        objectName: "card_" + index
        width: 200
        height: row.height

        property real t: 0
        SequentialAnimation on t  {
            PauseAnimation {
                duration: cell.index * 80
            }
            NumberAnimation {
                from: 0
                to: 1
                duration: 500
            }
        }
        opacity: Math.min(1, t / 0.8)
        scale: 0.85 + 0.15 * t
        transform: Translate {
            x: 7.5 * (1 - cell.t)
        }

        Loader {
            width: parent.width
            sourceComponent: cell.modelData.film ? filmCard : seriesCard
            onLoaded: item.item = cell.modelData.item
        }
    }
    Component {
        id: filmCard
        MiniItemsWidget {
        }
    }
    Component {
        id: seriesCard
        StatusMiniItemsWidget {
        }
    }
}
