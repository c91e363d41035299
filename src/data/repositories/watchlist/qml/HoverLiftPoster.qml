import QtQuick

// A poster that rises by `lift` while hovered, from wherever it stands, in `duration`.
Item {
    id: holder
    default property alias content: poster.data
    property bool hovered: false
    property real lift: 20
    property int duration: 280
    property real value: 0

    Item {
        id: poster
        width: holder.width
        height: holder.height
        y: -holder.lift * holder.value
    }

    NumberAnimation {
        id: rise
        target: holder
        property: "value"
        easing.type: Easing.OutCubic
    }
    onHoveredChanged: {
        rise.stop();
        rise.to = hovered ? 1 : 0;
        rise.duration = duration;
        rise.start();
    }
}
