import QtQuick
import Kivorel.Core
import Kivorel.Playback

// The in-player settings panel: a layer over the whole page with the panel on its
// right half. It edits its own copy; a tap outside the options or on the back arrow
// closes it and hands the copy back through `closed`.
Item {
    id: page
    objectName: "playSettingsPage"
    property var values: ({})
    signal closed(var record)

    function close() {
        page.closed(panel.closingRecord());
    }

    PlaySettingsPanelState {
        id: panel
        values: page.values
    }

    MouseArea {
        objectName: "settingsBackdrop"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: page.close()
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: body
        objectName: "settingsBody"
        width: page.width / 2
        height: page.height
        x: page.width - width
        color: StyleConstants.dark
        radius: 30
        // Only the left corners are round: the start side, at the window's edge, is square.
        Rectangle {
            anchors {
                left: parent.left
                top: parent.top
                bottom: parent.bottom
            }
            width: 30
            color: parent.color
        }
        MouseArea {
            anchors.fill: parent
            onClicked: page.close()
        }

        Column {
            anchors {
                fill: parent
                margins: 24
            }
            spacing: 24

            SettingsPanelHeader {
                anchors.left: parent.left
                onBack: page.close()
            }

            Rectangle {
                width: parent.width
                height: rows.implicitHeight + 32
                color: "transparent"
                radius: 8
                border.width: 1
                border.color: StyleConstants.divider

                Column {
                    id: rows
                    anchors {
                        left: parent.left
                        right: parent.right
                        top: parent.top
                        margins: 16
                    }
                    spacing: 16

                    SettingsRow {
                        objectName: "kindRow"
                        visible: panel.showKindRow
                        icon: "mic-outline"
                        label: "نحوه پخش"
                        SettingsPills {
                            namePrefix: "kind"
                            options: [{
                                    "name": "زیرنویس",
                                    "value": "subtitle",
                                    "selected": panel.subtitledSelected
                                }, {
                                    "name": "دوبله",
                                    "value": "dubled",
                                    "selected": panel.dubbedSelected
                                }]
                            onChosen: value => panel.chooseKind(value === "dubled")
                        }
                    }
                    Rectangle {
                        visible: panel.showKindRow
                        width: parent.width
                        height: 1
                        color: StyleConstants.divider
                    }
                    SettingsRow {
                        objectName: "captionsRow"
                        icon: "globe-outline"
                        label: "زیرنویس"
                        SettingsPills {
                            height: 48
                            namePrefix: "captions"
                            options: panel.captionsOptions
                            onChosen: value => panel.chooseCaptions(value)
                        }
                    }
                    Rectangle {
                        visible: panel.captionsOn
                        width: parent.width
                        height: 1
                        color: StyleConstants.divider
                    }
                    SettingsRow {
                        objectName: "sizeRow"
                        visible: panel.captionsOn
                        icon: "text-outline"
                        label: "اندازه زیرنویس"
                        CaptionSizeStrip {
                            width: rows.width / 2
                            options: panel.sizeOptions
                            selectedIndex: panel.sizeIndex
                            onStepChosen: step => panel.chooseSizeStep(step)
                        }
                    }
                    SettingsRow {
                        objectName: "backgroundRow"
                        visible: panel.captionsOn
                        icon: "droplet-outline"
                        label: "رنگ پس زمینه"
                        hoverLabel: panel.hoveredBackground
                        hoverShown: panel.hoveredBackgroundShown
                        SettingsSwatches {
                            namePrefix: "background"
                            strip: true
                            options: panel.backgroundOptions
                            onChosen: value => panel.chooseBackground(value)
                            onHovered: name => panel.backgroundHovered(name)
                            onPointerLeft: panel.backgroundLeft()
                        }
                    }
                    SettingsRow {
                        objectName: "colorRow"
                        visible: panel.captionsOn
                        icon: "color-palette-outline"
                        label: "رنگ زیرنویس"
                        hoverLabel: panel.hoveredColor
                        hoverShown: panel.hoveredColorShown
                        SettingsSwatches {
                            namePrefix: "color"
                            options: panel.colorOptions
                            onChosen: value => panel.chooseColor(value)
                            onHovered: name => panel.colorHovered(name)
                            onPointerLeft: panel.colorLeft()
                        }
                    }
                }
            }
        }
    }
}
