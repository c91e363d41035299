import QtQuick

Rectangle {
    color: "#010102"
    Text {
        anchors.centerIn: parent
        text: "کیوورل"
        color: "white"
        font.pixelSize: 26
    }
}
