import QtQuick
import Kivorel.Core
import Kivorel.Catalogue

// A top-250 chart: ranked rows that load more as the list nears its end.
Item {
    id: page
    objectName: "bestListPage"
    property string action
    readonly property BestListController controller: pageController

    Rectangle {
        anchors.fill: parent
        color: StyleConstants.dark
    }

    BestListController {
        id: pageController
        action: page.action
    }
    // The first load starts from the page's own timer: a callback queued with
    // Qt.callLater could run after a page closed in the same turn.
    Timer {
        id: openSoon
        interval: 0
        onTriggered: pageController.open()
    }
    Component.onCompleted: openSoon.start()

    Item {
        id: header
        width: parent.width
        height: 80
        Column {
            anchors.centerIn: parent
            spacing: 8
            Text {
                objectName: "bestTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: pageController.title
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textSubtitle
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 50
                height: 3
                radius: 1.5
                color: StyleConstants.orange
            }
        }
    }

    LoadingPlaceholder {
        objectName: "bestLoading"
        anchors.centerIn: parent
        visible: pageController.firstLoading
    }
    EmptyPlaceholder {
        objectName: "bestEmpty"
        anchors.centerIn: parent
        visible: pageController.empty
    }

    ListView {
        id: list
        objectName: "bestList"
        anchors {
            top: header.bottom
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        visible: !pageController.firstLoading && !pageController.empty
        clip: true
        model: pageController.rows
        spacing: 16
        cacheBuffer: 600
        // Rows are recycled while scrolling rather than built anew.
        reuseItems: true
        delegate: ChartRow {
            required property int index
            required property var model
            width: list.width
            rank: index + 1
            entry: model
            onClicked: pageController.openRow(index)
        }
        footer: Item {
            width: list.width
            height: (pageController.loadingMore ? 150 : 0) + 80
            LoadingPlaceholder {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: pageController.loadingMore
            }
        }
        // Within 100 px of the end (or pulled past it): the next page.
        onContentYChanged: {
            if (contentHeight > 0 && contentY + height >= contentHeight + originY - 100)
                pageController.loadMore();
        }
    }
}
