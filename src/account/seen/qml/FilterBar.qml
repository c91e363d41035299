import QtQuick
import QtQuick.Controls
import Kivorel.Core

// The server filters of the watch history and the wishlist, in one horizontally scrolling
// row: the pick buttons, the year fields with their hint and the two switches. The
// controller (either page's) writes the filters and reloads.
Flickable {
    id: bar
    required property var controller
    // The seen page sorts on the server; the wishlist sorts its page itself.
    property bool withSort: false
    property real windowWidth: width
    readonly property bool wide: windowWidth > 1350
    height: 64
    contentWidth: row.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // Start at the reading edge.
    Component.onCompleted: contentX = Math.max(0, contentWidth - width)
    onContentWidthChanged: contentX = Math.max(0, contentWidth - width)

    component PickButton: Rectangle {
        id: button
        property string label
        signal chosen()
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: buttonText.implicitWidth + 28; height: 36
        radius: 10
        color: "transparent"
        border.color: StyleConstants.alpha("white", 0.3)
        border.width: 0.7
        Text {
            id: buttonText
            anchors.centerIn: parent
            text: button.label
            textFormat: Text.PlainText
            color: "white"
            font: StyleConstants.textYekanSmall
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.chosen() }
    }

    component YearField: TextField {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 72; height: 40
        maximumLength: 4
        horizontalAlignment: TextInput.AlignHCenter
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9۰-۹٠-٩]{0,4}/ }
        color: "white"
        placeholderTextColor: StyleConstants.hint
        font: StyleConstants.textNote
        background: Rectangle { color: StyleConstants.panel; radius: 10; border.color: StyleConstants.outline }
    }

    Row {
        id: row
        height: bar.height
        spacing: 12
        x: Math.max(0, bar.width - implicitWidth)
        PickButton { objectName: "sortButton"; visible: bar.withSort; label: "مرتب سازی"; onChosen: bar.controller.openSheet("sorder") }
        PickButton { objectName: "genreButton"; label: "انتخاب ژانر"; onChosen: bar.controller.openSheet("genre") }
        PickButton { objectName: "imdbButton"; label: "امتیاز IMDB"; onChosen: bar.controller.openSheet("imdb") }
        YearField {
            objectName: "yearMinField"
            placeholderText: "از سال"
            text: bar.controller.yearMin
            onTextEdited: bar.controller.yearMin = text
            onAccepted: bar.controller.yearsEntered()
        }
        YearField {
            objectName: "yearMaxField"
            placeholderText: "تا سال"
            text: bar.controller.yearMax
            onTextEdited: bar.controller.yearMax = text
            onAccepted: bar.controller.yearsEntered()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: 110
            text: "سال را به میلادی وارد کنید"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            color: StyleConstants.hint
            font: StyleConstants.textSeenYearHint
        }
        FilterSwitch {
            objectName: "switch-dubbing"
            anchors.verticalCenter: parent.verticalCenter
            beside: bar.wide
            label: "دوبله فارسی"
            checked: bar.controller.dubbing
            onToggled: bar.controller.setDubbing(!bar.controller.dubbing)
        }
        FilterSwitch {
            objectName: "switch-subtitle"
            anchors.verticalCenter: parent.verticalCenter
            beside: bar.wide
            label: "زیرنویس چسبیده"
            checked: bar.controller.subtitle
            onToggled: bar.controller.setSubtitle(!bar.controller.subtitle)
        }
    }
}
