import QtQuick
import Kivorel.Core
import Kivorel.Playback

// The account's player settings, in the shell's side panel: the stored preferences,
// each change saved at once. Loads when it opens and after each accepted save.
Item {
    id: page
    objectName: "playSettings"
    property string routeName: "PlaySettings"
    signal closeRequested

    PlaySettingsController {
        id: settings
    }
    Timer {
        interval: 0
        running: true
        onTriggered: settings.open()
    }

    // Taps inside the panel stay in it.
    MouseArea {
        anchors.fill: parent
    }

    LoadingPlaceholder {
        objectName: "settingsLoading"
        anchors.centerIn: parent
        visible: settings.loading
    }

    Column {
        objectName: "settingsContent"
        visible: !settings.loading
        anchors {
            fill: parent
            margins: 24
        }
        spacing: 24

        SettingsPanelHeader {
            anchors.left: parent.left
            spacing: 24
            onBack: page.closeRequested()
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
                    icon: "mic-outline"
                    label: "نوع پخش"
                    SettingsPills {
                        namePrefix: "kind"
                        options: settings.kindOptions
                        onChosen: value => settings.chooseKind(value)
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: StyleConstants.divider
                }
                SettingsRow {
                    objectName: "qualityRow"
                    icon: "film-outline"
                    label: "کیفیت پخش"
                    SettingsPills {
                        namePrefix: "quality"
                        options: settings.qualityOptions
                        onChosen: value => settings.chooseQuality(value)
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: StyleConstants.divider
                }
                SettingsRow {
                    objectName: "captionsRow"
                    icon: "globe-outline"
                    label: "زیرنویس"
                    SettingsPills {
                        namePrefix: "captions"
                        options: settings.captionsOptions
                        onChosen: value => settings.chooseCaptions(value)
                    }
                }
                Rectangle {
                    visible: settings.captionsOn
                    width: parent.width
                    height: 1
                    color: StyleConstants.divider
                }
                CaptionSizeStrip {
                    objectName: "sizeStrip"
                    visible: settings.captionsOn
                    width: parent.width
                    options: settings.sizeOptions
                    selectedIndex: settings.sizeIndex
                    onStepChosen: step => settings.chooseSizeStep(step)
                }
                SettingsRow {
                    objectName: "backgroundRow"
                    visible: settings.captionsOn
                    icon: "droplet-outline"
                    label: "رنگ پس زمینه"
                    hoverLabel: settings.hoveredBackground
                    hoverShown: settings.hoveredBackgroundShown
                    SettingsSwatches {
                        namePrefix: "background"
                        strip: true
                        options: settings.backgroundOptions
                        onChosen: value => settings.chooseBackground(value)
                        onHovered: name => settings.backgroundHovered(name)
                        onPointerLeft: settings.backgroundLeft()
                    }
                }
                SettingsRow {
                    objectName: "colorRow"
                    visible: settings.captionsOn
                    icon: "color-palette-outline"
                    label: "رنگ زیرنویس"
                    hoverLabel: settings.hoveredColor
                    hoverShown: settings.hoveredColorShown
                    SettingsSwatches {
                        namePrefix: "color"
                        options: settings.colorOptions
                        onChosen: value => settings.chooseColor(value)
                        onHovered: name => settings.colorHovered(name)
                        onPointerLeft: settings.colorLeft()
                    }
                }
            }
        }
    }
}
