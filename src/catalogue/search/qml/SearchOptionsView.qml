import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Catalogue

// The advanced filter dialog's body "جستجو پیشرفته": type chips, selectors with
// their pick sheets, the year range and five switches. Every control writes its
// filter at once through the state; the view redraws from it.
Item {
    id: view
    objectName: "searchOptionsView"
    property real windowWidth: 1366
    readonly property SearchOptionsState options: optionsState
    // The close button (false) or "اعمال تغییرات" (true).
    signal closeRequested(bool applied)

    SearchOptionsState {
        id: optionsState
    }

    component Selector: Rectangle {
        id: sel
        property string label
        property string value
        property string key
        objectName: "selector-" + key
        height: 52
        radius: 10
        color: StyleConstants.panel
        border.color: StyleConstants.outline
        Row {
            anchors {
                left: parent.left
                leftMargin: 12
                verticalCenter: parent.verticalCenter
            }
            spacing: 8
            Text {
                text: sel.label
                textFormat: Text.PlainText
                color: StyleConstants.hint
                font: StyleConstants.textIranSansDescriptionNormal
            }
            Text {
                objectName: sel.objectName + "-value"
                text: sel.value === "" ? "پیشفرض" : sel.value
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanDescriptionBold
            }
        }
        EvaIcon {
            anchors {
                right: parent.right
                rightMargin: 12
                verticalCenter: parent.verticalCenter
            }
            name: "chevron-down-outline"
            size: 20
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: optionsState.openSheet(sel.key)
        }
    }

    component YearField: TextField {
        height: 48
        horizontalAlignment: TextInput.AlignHCenter
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator {
            regularExpression: /[0-9]{0,4}/
        }
        color: "white"
        placeholderTextColor: StyleConstants.hint
        font: StyleConstants.textIranSansDescriptionNormal
        background: Rectangle {
            color: StyleConstants.panel
            radius: 10
            border.color: StyleConstants.outline
        }
    }

    // Header: title, close, apply.
    Item {
        id: header
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
        }
        height: 64
        Text {
            objectName: "searchOptionsTitle"
            anchors {
                left: parent.left
                verticalCenter: parent.verticalCenter
            }
            text: "جستجو پیشرفته"
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanTitleBoldLight
        }
        Row {
            anchors {
                right: parent.right
                verticalCenter: parent.verticalCenter
            }
            spacing: 12
            Rectangle {
                objectName: "searchOptionsClose"
                width: 40
                height: 40
                radius: 20
                color: StyleConstants.panel
                EvaIcon {
                    anchors.centerIn: parent
                    name: "close-outline"
                    size: 20
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.closeRequested(false)
                }
            }
            Rectangle {
                objectName: "searchOptionsApply"
                width: view.windowWidth * 0.112
                height: 40
                radius: StyleConstants.buttonRadius
                color: StyleConstants.orange
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    EvaIcon {
                        name: "checkmark-outline"
                        size: 18
                        color: StyleConstants.dark
                    }
                    Text {
                        text: "اعمال تغییرات"
                        textFormat: Text.PlainText
                        color: StyleConstants.dark
                        font: StyleConstants.textYekanDescriptionBoldDark
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.closeRequested(true)
                }
            }
        }
    }
    Rectangle {
        id: rule
        anchors {
            left: parent.left
            right: parent.right
            top: header.bottom
        }
        height: 1
        color: StyleConstants.outline
    }

    Flickable {
        id: scroller
        objectName: "searchOptionsScroll"
        anchors {
            left: parent.left
            right: parent.right
            top: rule.bottom
            bottom: parent.bottom
            topMargin: 12
        }
        contentHeight: body.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            width: scroller.width
            spacing: 14

            Row {
                spacing: 8
                Repeater {
                    model: ["همه", "فیلم", "سریال"]
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        objectName: "typeChip-" + index
                        readonly property bool chosen: optionsState.typeIndex === index
                        width: chipText.implicitWidth + 36
                        height: 40
                        radius: 20
                        color: chosen ? StyleConstants.orange : StyleConstants.panel
                        Behavior on color  {
                            ColorAnimation {
                                duration: 200
                            }
                        }
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: modelData
                            textFormat: Text.PlainText
                            color: parent.chosen ? StyleConstants.dark : "white"
                            font: parent.chosen ? StyleConstants.textYekanDescriptionBold : StyleConstants.textIranSansDescriptionNormal
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: optionsState.pickType(index)
                        }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                Selector {
                    width: (parent.width - 12) / 2
                    label: "امتیاز بالای"
                    key: "minadvsimdbrate"
                    value: optionsState.minRate
                }
                Selector {
                    width: (parent.width - 12) / 2
                    label: "کشور"
                    key: "advscountry"
                    value: optionsState.country
                }
            }
            Row {
                width: parent.width
                spacing: 12
                Selector {
                    width: (parent.width - 12) / 2
                    label: "زبان"
                    key: "searchLanguage"
                    value: optionsState.language
                }
                Selector {
                    width: (parent.width - 12) / 2
                    label: "ژانر"
                    key: "advsgenre"
                    value: optionsState.genre
                }
            }
            Selector {
                width: parent.width
                label: "ترتیب نمایش"
                key: "searchOrder"
                value: optionsState.orderLabel
            }

            Text {
                text: "از سال تا سال"
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textYekanDescriptionBold
            }
            Row {
                width: parent.width
                spacing: 12
                YearField {
                    objectName: "yearMinField"
                    width: (parent.width - 12) / 2
                    placeholderText: "از سال"
                    text: optionsState.yearMin
                    onTextEdited: optionsState.setYearMin(text)
                }
                YearField {
                    objectName: "yearMaxField"
                    width: (parent.width - 12) / 2
                    placeholderText: "تا سال"
                    text: optionsState.yearMax
                    onTextEdited: optionsState.setYearMax(text)
                }
            }

            Grid {
                columns: 2
                width: parent.width
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: [{
                            "key": "online",
                            "label": "پخش آنلاین"
                        }, {
                            "key": "dubbing",
                            "label": "دوبله فارسی"
                        }, {
                            "key": "subtitle",
                            "label": "زیرنویس چسبیده"
                        }, {
                            "key": "FourK",
                            "label": "نسخه 4K"
                        }, {
                            "key": "ThreeD",
                            "label": "سه بعدی"
                        }]
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "optionSwitch-" + modelData.key
                        readonly property bool on: modelData.key === "online" ? optionsState.online : modelData.key === "dubbing" ? optionsState.dubbing : modelData.key === "subtitle" ? optionsState.subtitle : modelData.key === "FourK" ? optionsState.fourK : optionsState.threeD
                        width: (body.width - 12) / 2
                        height: 48
                        radius: 10
                        color: StyleConstants.panel
                        Text {
                            anchors {
                                left: parent.left
                                leftMargin: 12
                                verticalCenter: parent.verticalCenter
                            }
                            text: modelData.label
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textIranSansDescriptionNormal
                        }
                        Rectangle {
                            anchors {
                                right: parent.right
                                rightMargin: 12
                                verticalCenter: parent.verticalCenter
                            }
                            width: 40
                            height: 22
                            radius: 11
                            color: parent.on ? StyleConstants.orange : StyleConstants.outline
                            Rectangle {
                                // The knob sits at the end the switch points to.
                                x: parent.parent.on ? 3 : parent.width - width - 3
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                radius: 8
                                color: "white"
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: optionsState.toggle(modelData.key)
                        }
                    }
                }
            }
        }
    }

    PickSheet {
        id: sheet
        objectName: "pickSheet"
        items: optionsState.sheetItems
        columns: 3
        searchable: true
        onFiltered: text => optionsState.filterSheet(text)
        onPicked: index => optionsState.pickSheet(index)
        onDismissed: optionsState.closeSheet()
    }
    Connections {
        target: optionsState
        function onSheetChanged() {
            if (optionsState.sheetOpen && !sheet.opened)
                sheet.open();
            else if (!optionsState.sheetOpen && sheet.visible)
                sheet.close();
        }
    }
}
