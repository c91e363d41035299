import QtQuick
import Kivorel.Core
import Kivorel.Details

// The information section: fact cells three to a line, then the director, the cast
// and the dubbing staff, on one panel. The controller works out the rows.
Item {
    id: section
    property DetailsPageController controller
    property real windowWidth: 1366
    readonly property var info: controller ? controller.information : ({})
    width: parent ? parent.width : 800
    height: panel.height + 64

    component Separator: Rectangle {
        width: section.windowWidth
        height: 33
        color: "transparent"
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: StyleConstants.panelLight
        }
    }
    component Label: Text {
        textFormat: Text.PlainText
        color: "white"
        font: StyleConstants.textYekanDescription
    }

    Rectangle {
        id: panel
        x: 32
        y: 32
        width: section.width - 64
        height: rows.implicitHeight + 32
        radius: 32
        color: StyleConstants.panel
        clip: true

        Column {
            id: rows
            x: 40
            y: 16
            width: panel.width - 80

            Repeater {
                model: section.info.lines || []
                delegate: Column {
                    id: line
                    required property var modelData
                    required property int index
                    width: rows.width
                    Separator {
                        visible: line.index > 0
                        height: visible ? 33 : 0
                        width: rows.width
                    }
                    Row {
                        objectName: "factLine"
                        width: rows.width
                        Repeater {
                            model: line.modelData
                            delegate: Item {
                                required property var modelData
                                required property int index
                                objectName: "factCell_" + index
                                width: rows.width / 3
                                height: 24
                                Row {
                                    objectName: modelData.label === "" ? "emptyCell" : "factCell"
                                    anchors.left: parent.left
                                    spacing: 16
                                    visible: modelData.label !== ""
                                    Image {
                                        width: 24
                                        height: 24
                                        sourceSize: Qt.size(48, 48)
                                        source: modelData.icon === "" ? "" : "qrc:/assets/image/" + modelData.icon + ".svg"
                                    }
                                    Label {
                                        objectName: "factLabel"
                                        text: modelData.label
                                    }
                                    Label {
                                        objectName: "factValue"
                                        text: modelData.value
                                    }
                                }
                            }
                        }
                    }
                }
            }

            PeopleRow {
                objectName: "directorRow"
                visible: (section.info.director || []).length > 0
                icon: "qrc:/assets/image/single_17.svg"
                label: "کارگردان"
                people: section.info.director || []
                onPicked: i => section.controller.openPerson(true, i)
            }
            PeopleRow {
                objectName: "castRow"
                visible: (section.info.cast || []).length > 0
                icon: "qrc:/assets/image/single_16.svg"
                label: "ستارگان"
                people: section.info.cast || []
                onPicked: i => section.controller.openPerson(false, i)
            }
            Column {
                visible: (section.info.dubbingAgents || "") !== ""
                width: rows.width
                Separator {
                    width: rows.width
                }
                Row {
                    width: rows.width
                    spacing: 16
                    Image {
                        width: 24
                        height: 24
                        sourceSize: Qt.size(48, 48)
                        source: "qrc:/assets/image/single_11.svg"
                    }
                    Label {
                        objectName: "dubbingLabel"
                        text: "عوامل دوبله"
                    }
                    Label {
                        objectName: "dubbingAgents"
                        width: rows.width - 24 - 32 - 100
                        text: section.info.dubbingAgents || ""
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }
    }

    component PeopleRow: Column {
        id: peopleRow
        property string icon
        property string label
        property var people: []
        signal picked(int index)
        width: rows.width
        Separator {
            width: rows.width
        }
        Row {
            width: rows.width
            spacing: 16
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                sourceSize: Qt.size(48, 48)
                source: peopleRow.icon
            }
            Label {
                objectName: "peopleLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: peopleRow.label
            }
            ListView {
                objectName: "peopleStrip"
                width: rows.width - 24 - 32 - 80
                height: 37
                orientation: ListView.Horizontal
                spacing: 32
                clip: true
                model: peopleRow.people
                delegate: HoverEffect {
                    required property var modelData
                    required property int index
                    objectName: "person_" + index
                    width: Math.max(name.implicitWidth, 16)
                    height: 37
                    Label {
                        id: name
                        anchors.centerIn: parent
                        text: modelData
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: peopleRow.picked(index)
                    }
                }
            }
        }
    }
}
