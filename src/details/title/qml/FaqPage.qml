import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Details

// The questions and answers: one panel of rows that open to their answers. Every row
// starts in the state the page's storage last kept for any of them.
Item {
    id: faqPage
    objectName: "faqPage"
    property DetailsPageController controller
    property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property string state_: controller ? controller.faqState : "loading"
    height: state_ === "data" ? panel.height : 220

    LoadingPlaceholder {
        objectName: "faqLoading"
        anchors.centerIn: parent
        visible: faqPage.state_ === "loading"
    }
    EmptyPlaceholder {
        objectName: "faqEmpty"
        anchors.centerIn: parent
        visible: faqPage.state_ === "error"
    }

    Rectangle {
        id: panel
        visible: faqPage.state_ === "data"
        x: 16
        width: parent.width - 32
        height: rows.height + 16
        radius: 24
        color: StyleConstants.panel
        Column {
            id: rows
            y: 8
            width: parent.width
            Repeater {
                model: faqPage.controller ? faqPage.controller.faq : []
                delegate: Loader {
                    required property var modelData
                    required property int index
                    width: rows.width
                    sourceComponent: _buildWidgetInRow
                    onLoaded: {
                        item.entry = modelData;
                        item.index = index;
                    }
                }
            }
        }
    }

    // One question: a heading that opens and closes the row, the answer below it.
    Component {
        id: _buildWidgetInRow
        Column {
            id: row
            property var entry: ({})
            property int index: 0
            // Read once: a row built anew takes what the storage holds.
            property bool open: false
            Component.onCompleted: open = faqPage.controller ? faqPage.controller.faqOpen : false
            objectName: "faqRow_" + index
            width: parent ? parent.width : 0

            Rectangle {
                visible: row.index > 0
                x: 16
                width: parent.width - 32
                height: 1
                color: StyleConstants.divider
            }
            Item {
                objectName: "faqHeading"
                width: parent.width
                height: Math.max(52, question.implicitHeight + 24)
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Image {
                        objectName: "faqIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        sourceSize: Qt.size(44, 44)
                        source: "qrc:/assets/image/faq-square-accent.svg"
                    }
                    Text {
                        id: question
                        objectName: "faqQuestion"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, row.width - 110)
                        text: row.entry.question || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        font: StyleConstants.textCardHeading
                    }
                }
                Image {
                    objectName: "faqChevron"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize: Qt.size(40, 40)
                    source: "qrc:/assets/image/open.svg"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        row.open = !row.open;
                        faqPage.controller.setFaqOpen(row.open);
                    }
                }
            }
            Rectangle {
                objectName: "faqAnswer"
                visible: row.open
                width: parent.width
                height: visible ? answer.implicitHeight + 24 : 0
                color: StyleConstants.panelLight
                radius: 12
                Text {
                    id: answer
                    x: 16
                    y: 12
                    width: parent.width - 32
                    text: row.entry.answer || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: StyleConstants.alpha("white", 0.85)
                    font: StyleConstants.textIranSansDescriptionNormal
                }
            }
        }
    }
}
