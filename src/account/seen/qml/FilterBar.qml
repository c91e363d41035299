import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The server filters of the watch history and the wishlist, in one horizontally scrolling
// row: the pick buttons, the year fields with their hint and the two switches. The
// page's filters write them and have the page reload.
Flickable {
    id: bar
    required property ListFilters filters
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
        signal chosen
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: buttonText.implicitWidth + 28
        height: 36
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
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.chosen()
        }
    }

    component YearField: TextField {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 72
        height: 40
        maximumLength: 4
        horizontalAlignment: TextInput.AlignHCenter
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator {
            regularExpression: /[0-9۰-۹٠-٩]{0,4}/
        }
        color: "white"
        placeholderTextColor: StyleConstants.hint
        font: StyleConstants.textNote
        background: Rectangle {
            color: StyleConstants.panel
            radius: 10
            border.color: StyleConstants.outline
        }
    }

    Row {
        id: row
        height: bar.height
        spacing: 12
        x: Math.max(0, bar.width - implicitWidth)
        PickButton {
            objectName: "sortButton"
            visible: bar.withSort
            label: "مرتب سازی"
            onChosen: bar.filters.openSheet("sorder")
        }
        PickButton {
            objectName: "genreButton"
            label: "انتخاب ژانر"
            onChosen: bar.filters.openSheet("genre")
        }
        PickButton {
            objectName: "imdbButton"
            label: "امتیاز IMDB"
            onChosen: bar.filters.openSheet("imdb")
        }
        YearField {
            objectName: "yearMinField"
            placeholderText: "از سال"
            text: bar.filters.yearMin
            onTextEdited: bar.filters.yearMin = text
            onAccepted: bar.filters.yearsEntered()
        }
        YearField {
            objectName: "yearMaxField"
            placeholderText: "تا سال"
            text: bar.filters.yearMax
            onTextEdited: bar.filters.yearMax = text
            onAccepted: bar.filters.yearsEntered()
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
            checked: bar.filters.dubbing
            onToggled: bar.filters.setDubbing(!bar.filters.dubbing)
        }
        FilterSwitch {
            objectName: "switch-subtitle"
            anchors.verticalCenter: parent.verticalCenter
            beside: bar.wide
            label: "زیرنویس چسبیده"
            checked: bar.filters.subtitle
            onToggled: bar.filters.setSubtitle(!bar.filters.subtitle)
        }
    }
}
