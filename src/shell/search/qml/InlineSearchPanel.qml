import QtQuick
import Kivorel.Core
import Kivorel.Shell
import Kivorel.Data

// The instant results over the content area: dimmed backdrop, a panel of at most
// three poster cards and the button to the full results page. The layer is sized
// to the content area; the panel stands at its top left corner.
Item {
    id: panelLayer
    objectName: "searchPanelLayer"
    property InlineSearch search
    readonly property bool shown: search && search.panelVisible

    visible: shown
    enabled: shown

    Rectangle {
        objectName: "searchBackdrop"
        anchors.fill: parent
        color: StyleConstants.alpha(StyleConstants.dark, 0.8)
        // Takes the hover too, so the cards under it do not answer the pointer.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: panelLayer.search.dismiss()
        }
    }

    Rectangle {
        id: panel
        objectName: "searchPanel"
        x: 16
        y: 16
        width: 600
        height: column.implicitHeight + 32
        color: StyleConstants.panelLight
        radius: 16
        MouseArea {
            anchors.fill: parent
        } // swallows clicks no control takes

        Column {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 24

            // The title takes the free width; the button ends the row, 8 from its end.
            Row {
                width: parent.width
                Text {
                    objectName: "searchPanelTitle"
                    width: parent.width - more.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "نتایج جستجوی شما:"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    color: "white"
                    font: StyleConstants.textYekanDescription
                }
                Rectangle {
                    id: more
                    objectName: "searchShowMore"
                    width: moreText.implicitWidth + 16
                    height: moreText.implicitHeight + 16
                    radius: 16 / 1.5
                    color: StyleConstants.dark
                    Text {
                        id: moreText
                        anchors.centerIn: parent
                        text: "نمایش نتایج بیشتر ..."
                        textFormat: Text.PlainText
                        color: "white"
                        font: StyleConstants.textYekanDescription
                    }
                    // The field gives up the keys: its blinking caret would keep redrawing the page.
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            panelLayer.forceActiveFocus();
                            panelLayer.search.showMore();
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: panelLayer.search && panelLayer.search.searching ? loading.implicitHeight : cards.implicitHeight
                LoadingPlaceholder {
                    id: loading
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: panelLayer.search && panelLayer.search.searching
                }
                Row {
                    id: cards
                    visible: !loading.visible
                    x: 8
                    width: parent.width - 16
                    spacing: 4
                    Repeater {
                        model: panelLayer.search ? panelLayer.search.cards : []
                        delegate: Loader {
                            required property var modelData
                            required property int index
                            objectName: "searchResult-" + index
                            width: (cards.width - 8) / 3
                            sourceComponent: modelData.film ? filmCard : statusCard
                            onLoaded: item.item = modelData
                        }
                    }
                }
            }
        }
    }

    Component {
        id: filmCard
        MiniItemsWidget {
        }
    }
    Component {
        id: statusCard
        StatusMiniItemsWidget {
        }
    }
}
