import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Shell

// The side bar: user box, home entry, the list of entries and the foot
// buttons. Collapsed it is 60 wide, open 200; the width follows over 380 ms.
Item {
    id: side
    property LandingController shell
    readonly property bool open: shell.sideBarOpen
    property real t: 0
    width: open ? 60 + 140 * t : 200 - 140 * t
    clip: true

    NumberAnimation on t  {
        id: widthAnimation
        from: 0
        to: 1
        duration: 380
        easing.type: Easing.InOutCubic
    }
    onOpenChanged: widthAnimation.restart()

    Rectangle {
        anchors.fill: parent
        color: StyleConstants.dark
    }

    Column {
        id: head
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            topMargin: 32
        }
        spacing: 16

        UserBox {
            objectName: "userBox"
            shell: side.shell
            open: side.open
            anchors.left: parent.left
            anchors.leftMargin: 8
        }

        HoverEffect {
            objectName: "homeEntry"
            width: side.width
            height: 51
            Row {
                anchors {
                    left: parent.left
                    leftMargin: side.open ? 16 : (side.width - 35) / 2
                    verticalCenter: parent.verticalCenter
                }
                spacing: 8
                Rectangle {
                    width: 35
                    height: 35
                    radius: 17.5
                    color: StyleConstants.orange
                    Image {
                        anchors.centerIn: parent
                        source: "qrc:/assets/image/home-new.svg"
                        sourceSize: Qt.size(20, 20)
                    }
                }
                StyledText {
                    visible: side.open
                    anchors.verticalCenter: parent.verticalCenter
                    width: side.width - 35 - 40
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: "صفحه اصلی"
                }
            }
            TapHandler {
                onTapped: side.shell.goHome()
            }
        }
    }

    ListView {
        id: entries
        anchors {
            left: parent.left
            right: parent.right
            top: head.bottom
            bottom: foot.top
            topMargin: 32
        }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: [{
                "icon": "side_2.svg",
                "label": "آرشیو",
                "route": "ArchivePage"
            }, {
                "icon": "side_3.svg",
                "label": "هنرمندان",
                "route": "/casts"
            }, {
                "icon": "side_4.svg",
                "label": "مشاهده ها",
                "route": "SeenPage"
            }, {
                "icon": "heart.svg",
                "label": "نشان شده ها",
                "route": "WishlistPage"
            }, {
                "icon": "user-list.svg",
                "label": "لیست تماشا عمومی",
                "route": "WatchlistPage",
                "arguments": {
                    "isPublic": true
                }
            }]
        delegate: HoverEffect {
            required property var modelData
            objectName: "sideEntry-" + modelData.route
            width: entries.width
            height: 40
            Row {
                anchors {
                    left: parent.left
                    leftMargin: side.open ? 16 : (side.width - 24) / 2
                    verticalCenter: parent.verticalCenter
                }
                spacing: 8
                Image {
                    source: "qrc:/assets/image/" + modelData.icon
                    sourceSize: Qt.size(24, 24)
                }
                StyledText {
                    visible: side.open
                    textStyle: "textYekanSmall"
                    width: side.width - 24 - 40
                    elide: Text.ElideRight
                    text: modelData.label
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            TapHandler {
                // The registry knows which pages need a session.
                onTapped: side.shell.open(modelData.route, modelData.arguments ?? {})
            }
        }
    }

    Column {
        id: foot
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            bottomMargin: 8
        }
        spacing: 8

        Repeater {
            model: [{
                    "icon": "cc.svg",
                    "label": "تنظیمات پخش",
                    "kind": "settings"
                }, {
                    "icon": "user-profile.svg",
                    "label": "پروفایل",
                    "kind": "profile"
                }, {
                    "icon": "qr-tv.svg",
                    "label": "ورود آسان",
                    "kind": "easy"
                }]
            delegate: HoverEffect {
                required property var modelData
                objectName: "footButton-" + modelData.kind
                x: 4
                width: side.width - 8
                height: 44
                Rectangle {
                    anchors.fill: parent
                    color: StyleConstants.panelLight
                    radius: 16
                    // The labelled and the icon-only forms cross-fade when the bar opens or closes.
                    Row {
                        anchors.centerIn: parent
                        spacing: 4
                        opacity: side.open ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 280
                                easing.type: Easing.OutCubic
                            }
                        }
                        Image {
                            source: "qrc:/assets/image/" + modelData.icon
                            sourceSize: Qt.size(18, 18)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        StyledText {
                            textStyle: "textYekanSmall"
                            text: modelData.label
                            elide: Text.ElideRight
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Image {
                        anchors.centerIn: parent
                        source: "qrc:/assets/image/" + modelData.icon
                        sourceSize: Qt.size(20, 20)
                        opacity: side.open ? 0 : 1
                        visible: opacity > 0
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 280
                                easing.type: Easing.InCubic
                            }
                        }
                    }
                }
                TapHandler {
                    onTapped: {
                        if (modelData.kind === "settings")
                            side.shell.openSettingsOverlay();
                        else if (modelData.kind === "profile")
                            side.shell.footButton("/edit-userprofile");
                        else
                            side.shell.footButton("EasyLoginPage");
                    }
                }
            }
        }
    }
}
