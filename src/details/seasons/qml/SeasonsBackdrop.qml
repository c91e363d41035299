import QtQuick
import Kivorel.Core

// The cover over the whole page under black at 90 %.
Item {
    property string coverURL
    Rectangle {
        anchors.fill: parent
        color: StyleConstants.dark
    }
    CachedImage {
        anchors.fill: parent
        source: parent.coverURL
    }
    Rectangle {
        anchors.fill: parent
        color: StyleConstants.alpha("black", 0.9)
    }
}
