import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The search pill of the top bar; all behaviour is in InlineSearch, the open
// flag is the shell's.
Rectangle {
    id: pill
    objectName: "searchPill"
    property InlineSearch search
    property LandingController shell
    readonly property bool isOpen: search !== null && shell !== null && shell.showSearch

    color: StyleConstants.panel
    radius: 16
    implicitHeight: row.implicitHeight + 32
    implicitWidth: row.implicitWidth + 32

    MouseArea {
        anchors.fill: parent
        enabled: !pill.isOpen
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.search.openSearch()
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0

        EvaIcon {
            objectName: "searchClose"
            visible: pill.isOpen
            name: "close-outline"
            size: 15
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: pill.search.close()
            }
        }
        TextField {
            id: field
            objectName: "searchField"
            visible: pill.isOpen
            width: 220
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignLeft
            leftPadding: 16
            rightPadding: 16
            topPadding: 0
            bottomPadding: 0
            color: "white"
            font: StyleConstants.textYekanNormalLight
            placeholderText: "جستجو اسم فیلم .."
            placeholderTextColor: StyleConstants.hint
            background: null
            inputMethodHints: Qt.ImhNoPredictiveText
            text: pill.search ? pill.search.text : ""
            onTextEdited: pill.search.text = text
            // Opened, the search takes the keys: the user types straight away.
            onVisibleChanged: if (visible)
                forceActiveFocus()
        }
        Item {
            visible: pill.search && pill.search.imdbChip
            width: chip.width + 16
            height: chip.height
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                id: chip
                anchors.centerIn: parent
                width: chipText.implicitWidth + 16
                height: chipText.implicitHeight + 8
                radius: 8
                color: StyleConstants.alpha(StyleConstants.orange, 0.2)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: "IMDB"
                    textFormat: Text.PlainText
                    color: StyleConstants.orange
                    font: StyleConstants.textButtonPrimaryColorYekanSmall
                }
            }
        }
        Item {
            visible: pill.search && pill.search.searching
            width: 30
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            BusyIndicator {
                anchors.centerIn: parent
                width: 14
                height: 14
                running: parent.visible
                palette.dark: StyleConstants.orange
            }
        }
        EvaIcon {
            objectName: "searchFiltersIcon"
            visible: pill.isOpen
            name: "options-2-outline"
            size: 16
            color: StyleConstants.orange
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: pill.search.showFilters()
            }
        }
        HoverEffect {
            visible: !pill.isOpen
            anchors.verticalCenter: parent.verticalCenter
            EvaIcon {
                name: "search-outline"
                size: 20
            }
        }
    }
}
