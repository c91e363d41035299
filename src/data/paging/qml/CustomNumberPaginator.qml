import QtQuick
import Kivorel.Core
import Kivorel.Data

// The numbered page buttons under a list: the previous arrow, page 1, ellipses,
// the window of pages around the current one, the last page and the next arrow,
// laid out from the reading edge.
Row {
    id: bar
    objectName: "numberPaginator"
    property int totalPages: 0
    // The owner's reload; the chosen page is already stored.
    signal pageChanged(int page)

    PaginatorState {
        id: paginator
        totalPages: bar.totalPages
        onPageChanged: page => bar.pageChanged(page)
    }

    Repeater {
        model: paginator.buttons
        delegate: Item {
            id: slot
            required property string kind
            required property int page
            required property bool current
            readonly property bool arrow: kind === "previous" || kind === "next"
            objectName: kind === "page" ? "pageButton-" + page : kind === "ellipsis" ? "pageEllipsis" : kind + "Page"
            width: arrow ? 52 + 32 : kind === "page" ? 45 + 8 : 10 + 16
            height: arrow ? 52 + 32 : 45 + 8
            // One centred line: arrows level with the numbers.
            y: (52 + 32 - height) / 2

            Rectangle {
                visible: slot.kind !== "ellipsis"
                anchors.centerIn: parent
                width: slot.arrow ? 52 : 45
                height: width
                radius: StyleConstants.buttonRadius
                color: slot.arrow ? StyleConstants.panelLight : slot.current ? StyleConstants.orange : StyleConstants.dark
                Text {
                    visible: slot.kind === "page"
                    anchors.centerIn: parent
                    text: String(slot.page)
                    textFormat: Text.PlainText
                    color: "white"
                    font: StyleConstants.textYekanDescriptionBold
                }
                EvaIcon {
                    visible: slot.arrow
                    anchors.centerIn: parent
                    size: 20
                    // Previous points to the reading start (right), next away from it.
                    name: slot.kind === "previous" ? "arrow-ios-forward-outline" : "arrow-ios-back-outline"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: paginator.navigateToPage(slot.page)
                }
            }
            Image {
                visible: slot.kind === "ellipsis"
                anchors.centerIn: parent
                source: "qrc:/assets/image/dot.svg"
                sourceSize: Qt.size(10, 10)
            }
        }
    }
}
