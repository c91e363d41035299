import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Details

// The seasons page of "/seasons": one tile per season over the darkened cover.
Item {
    id: page
    objectName: "seasonsPage"
    property var series: []
    property string movieName
    property string imageURL
    property string coverURL
    property bool lastEpisode: false
    property string postID
    property var allData

    SeasonsPageController {
        id: pageController
        series: page.series
        movieName: page.movieName
        imageURL: page.imageURL
        coverURL: page.coverURL
        lastEpisode: page.lastEpisode
        postID: page.postID
        allData: page.allData
    }
    // The jump runs once the first frame is drawn.
    Component.onCompleted: Qt.callLater(pageController.start)

    SeasonsBackdrop {
        anchors.fill: parent
        coverURL: page.coverURL
    }
    SeasonsTopBar {
        id: bar
        title: page.movieName
        owner: page
    }

    SeasonsGrid {
        id: grid
        objectName: "seasonsGrid"
        anchors {
            top: bar.bottom
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        tiles: pageController.tiles
        delegate: SeasonItem {
            required property var model
            required property int index
            objectName: "seasonItem_" + index
            width: grid.cellWidth
            imageURL: page.imageURL
            seasonName: model.name
            seen: model.seen
            onClicked: pageController.openSeason(index)
        }
    }
}
