import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivorel.Core
import Kivorel.Details

// The episodes page of "/episodes": one tile per episode of the season's first record.
Item {
    id: page
    objectName: "episodesPage"
    property var series: []
    property string movieName
    property string coverURL
    property bool lastEpisode: false
    property string postID
    property string seasonIndex
    property var allData

    EpisodesPageController {
        id: pageController
        series: page.series
        movieName: page.movieName
        coverURL: page.coverURL
        lastEpisode: page.lastEpisode
        postID: page.postID
        seasonIndex: page.seasonIndex
        allData: page.allData
    }
    Component.onCompleted: Qt.callLater(pageController.start)

    SeasonsBackdrop {
        anchors.fill: parent
        coverURL: page.coverURL
    }
    SeasonsTopBar {
        id: bar
        title: pageController.title
        owner: page
        bold: true
    }

    SeasonsGrid {
        id: grid
        objectName: "episodesGrid"
        anchors {
            top: bar.bottom
            left: parent.left
            right: parent.right
            bottom: parent.bottom
        }
        tiles: pageController.tiles
        delegate: EpisodeTile {
            required property var model
            required property int index
            objectName: "episodeItem_" + index
            width: grid.cellWidth
            coverURL: page.coverURL
            label: model.label
            seen: model.seen
            onClicked: pageController.playEpisode(index)
        }
    }
}
