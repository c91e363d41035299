import QtQuick
import Kivorel.Catalogue

// A horizontal, bouncing list of a home row that keeps its scroll position under its
// storage key (the page holds the positions, so a row rebuilt comes back where it was)
// and moves by the arrows. Mirrored with the window: the first card stands at the right.
ListView {
    id: list
    property HomeController controller
    property string storageKey
    readonly property bool rightToLeft: effectiveLayoutDirection === Qt.RightToLeft
    // The reading start and end of contentX, margins included.
    readonly property real lowestX: originX - leftMargin
    readonly property real highestX: Math.max(lowestX, originX + contentWidth + rightMargin - width)
    property bool restored: false

    orientation: ListView.Horizontal
    boundsBehavior: Flickable.DragAndOvershootBounds
    leftMargin: 16
    rightMargin: 16
    clip: true
    reuseItems: true

    function offsetFromStart() {
        return rightToLeft ? highestX - contentX : contentX - lowestX;
    }

    // One arrow: 320 px on or back, clamped, in 280 ms; nothing before the list is laid out.
    function scrollBy(direction) {
        if (count === 0 || width <= 0)
            return;
        scroll.stop();
        scroll.to = controller.arrowTarget(contentX, lowestX, contentWidth + leftMargin + rightMargin, width, direction, rightToLeft);
        scroll.start();
    }

    NumberAnimation {
        id: scroll
        target: list
        property: "contentX"
        duration: 280
        easing.type: Easing.OutCubic
    }

    onContentXChanged: if (restored && controller)
        controller.keepRowOffset(storageKey, offsetFromStart())
    // Torn down (its page left, its row rebuilt or scrolled away), the list drops the
    // cards it is still building: its context goes at once, the list itself only later,
    // and a card finished in between would be made in a context that is gone.
    Component.onDestruction: {
        restored = false;
        model = null;
    }
    onWidthChanged: restore()
    Component.onCompleted: restore()
    function restore() {
        if (restored || width <= 0 || !controller)
            return;
        restored = true;
        const offset = controller.rowOffset(storageKey);
        if (offset > 0)
            contentX = rightToLeft ? highestX - offset : lowestX + offset;
    }
}
