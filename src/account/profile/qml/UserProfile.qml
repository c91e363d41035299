import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The profile summary: picture, display name, e-mail and the two editors.
Rectangle {
    id: page
    objectName: "userProfilePage"
    color: Theme.background

    ProfileController {
        id: controller
    }
    Timer {
        interval: 0
        running: true
        onTriggered: controller.open()
    }

    ProfileTitleBar {
        id: bar
        title: "حساب کاربری"
    }

    LoadingPlaceholder {
        anchors.centerIn: parent
        visible: controller.loading
    }
    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !controller.loading
        contentHeight: column.implicitHeight
        clip: true
        Column {
            id: column
            width: Math.min(480, parent.width - 64)
            anchors.horizontalCenter: parent.horizontalCenter
            Item {
                width: 1
                height: 112
            }
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/assets/image/profile.png"
                width: 112
                height: 112
            }
            Item {
                width: 1
                height: 16
            }
            Text {
                objectName: "profileDisplayName"
                visible: controller.shownDisplayName !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                text: controller.shownDisplayName
                textFormat: Text.PlainText
                color: "white"
                font: StyleConstants.textProfileName
            }
            Text {
                objectName: "profileEmail"
                visible: controller.shownEmail !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                text: controller.shownEmail
                textFormat: Text.PlainText
                color: "white"
                font.family: "Poppins"
                font.pixelSize: 14
            }
            Item {
                width: 1
                height: 64
            }
            Repeater {
                model: [{
                        "name": "editProfileOption",
                        "icon": "profile_14",
                        "tint": StyleConstants.profileEditTint,
                        "label": "ویرایش اطلاعات حساب کاربری"
                    }, {
                        "name": "editPasswordOption",
                        "icon": "profile_15",
                        "tint": StyleConstants.passwordEditTint,
                        "label": "ویرایش رمز عبور"
                    }]
                delegate: Column {
                    required property var modelData
                    required property int index
                    width: column.width
                    Item {
                        visible: index > 0
                        width: parent.width
                        height: 33
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: StyleConstants.divider
                        }
                    }
                    Item {
                        objectName: modelData.name
                        width: parent.width
                        height: 56
                        Row {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16
                            Rectangle {
                                width: 48
                                height: 48
                                radius: 16
                                color: modelData.tint
                                Image {
                                    anchors.centerIn: parent
                                    source: "qrc:/assets/image/" + modelData.icon + ".svg"
                                    sourceSize: Qt.size(25, 25)
                                    width: 25
                                    height: 25
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label
                                textFormat: Text.PlainText
                                color: "white"
                                font: StyleConstants.textButton
                            }
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: index === 0 ? controller.openEditor() : controller.openPasswordPage()
                        }
                    }
                }
            }
            Item {
                width: 1
                height: 32
            }
        }
    }
}
