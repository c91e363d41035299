import QtQuick
import Kivorel.Catalogue

// The suggestion slider: laid out from the left edge, moved only by the user.
HomeRowList {
    id: slider
    property var cards: []
    signal open(string postID)

    // The one row that runs left to right: the first suggestion stands at the left.
    LayoutMirroring.enabled: false
    spacing: 16
    model: cards
    delegate: SliderItemWidget {
        required property var modelData
        required property int index
        objectName: "sliderCard-" + index
        entry: modelData
        onClicked: slider.open(modelData.postID)
    }
}
