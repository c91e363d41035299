import QtQuick
import Kivorel.Core
import Kivorel.Data

// The poster card's column: optional buttons, poster with its marks, title, chip.
// Rows make many cards at once, so a card at rest is few items: the card itself takes
// the click, and the buttons are made only for a card that shows one of them.
PosterCard {
    id: body
    property var onDelete
    property var onAdd
    property Item buttons: null
    // Read once here for the badge and the chip.
    readonly property bool mirrored: LayoutMirroring.enabled

    implicitWidth: 200
    implicitHeight: chip.y + chip.height

    onButtonsWantedChanged: {
        if (buttonsWanted && !buttons)
            buttons = Qt.createComponent("CardButtons.qml").createObject(body, {
                    "card": body
                });
    }

    GetCoverBadge {
        id: posterBox
        y: body.buttons ? body.buttons.height : 0
        width: Math.min(200, body.width)
        height: 260
        anchors.horizontalCenter: parent.horizontalCenter
        // The poster and its overlay stay inside the box: no clip, which would part the
        // row's drawing into a batch per card.
        radius: 16
        color: StyleConstants.panelLight
        mirrored: body.mirrored
        image: body.image
        dubbed: body.dubbed
        subtitle: body.subtitle
        online: body.online
        plot: body.plot
        rate: body.rate
        hasRate: body.hasRate
        percentLike: body.percentLike
    }
    Text {
        id: title
        y: posterBox.y + posterBox.height + 8
        width: parent.width
        objectName: "posterTitle"
        text: body.shortTitle
        textFormat: Text.PlainText
        color: "white"
        font: body.narrow ? StyleConstants.textLatin : StyleConstants.textLatinLarge
        horizontalAlignment: Text.AlignHCenter
        // The Latin title is laid out left to right.
        LayoutMirroring.enabled: false
        elide: Text.ElideRight
    }
    RateWidget {
        id: chip
        y: title.y + title.height + 4
        anchors.horizontalCenter: parent.horizontalCenter
        mirrored: body.mirrored
        showOutOfTen: body.filmCard
        rate: body.filmCard ? body.rate : body.status
        percentLike: body.filmCard ? body.percentLike : undefined
        release: body.release
    }
}
