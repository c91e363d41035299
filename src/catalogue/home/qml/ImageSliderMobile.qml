import QtQuick
import Kivorel.Catalogue

// The suggestion slider: laid out from the left edge, moved only by the user.
HomeRowList {
    id: slider
    property var cards: []
    signal open(string postID)

    // Left to right whether or not the shell mirrors its pages.
    layoutDirection: LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight
    spacing: 16
    model: cards
    delegate: SliderItemWidget {
        required property var modelData
        entry: modelData
        onClicked: slider.open(modelData.postID)
    }
}
