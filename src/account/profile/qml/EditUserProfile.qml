import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The profile editor beside the password form.
Rectangle {
    id: page
    objectName: "editUserProfilePage"
    color: Theme.background

    ProfileController {
        id: controller
    }
    PasswordChangeController {
        id: passwords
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

    Row {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.left: parent.left
        anchors.margins: 16
        spacing: 16
        readonly property real panelWidth: (width - spacing) / 2

        // The profile form.
        Rectangle {
            objectName: "profilePanel"
            width: parent.panelWidth
            height: parent.height
            radius: 16
            color: StyleConstants.panel
            clip: true

            LoadingPlaceholder {
                anchors.centerIn: parent
                visible: controller.loading
            }
            Flickable {
                anchors.fill: parent
                visible: !controller.loading
                contentHeight: Math.max(height, profileColumn.implicitHeight)
                clip: true
                Column {
                    id: profileColumn
                    width: parent.width
                    spacing: 24
                    Rectangle {
                        width: parent.width
                        height: 56
                        radius: 16
                        color: StyleConstants.panelLight
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: "ویرایش اطلاعات"
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textButton
                        }
                    }
                    Grid {
                        id: grid
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 16
                        columns: 2
                        rowSpacing: 12
                        readonly property real cell: width / 2
                        FadeIn on opacity  {
                            delay: 100
                        }
                        KivorelTextFields {
                            objectName: "userNameField"
                            width: grid.cell
                            title: "نام کاربری"
                            subtitle: "نام کاربری"
                            isEnable: false
                            text: controller.userName
                        }
                        KivorelTextFields {
                            objectName: "emailField"
                            width: grid.cell
                            title: "آدرس ایمیل"
                            subtitle: "آدرس ایمیل"
                            isEnable: false
                            inputType: Qt.ImhEmailCharactersOnly
                            text: controller.email
                        }
                        KivorelTextFields {
                            objectName: "firstNameField"
                            width: grid.cell
                            title: "نام"
                            subtitle: "نام"
                            text: controller.firstName
                            onTextChanged: controller.firstName = text
                        }
                        KivorelTextFields {
                            objectName: "lastNameField"
                            width: grid.cell
                            title: "نام خانوادگی"
                            subtitle: "نام خانوادگی"
                            text: controller.lastName
                            onTextChanged: controller.lastName = text
                        }
                        KivorelTextFields {
                            objectName: "displayNameField"
                            width: grid.cell
                            title: "نام نمایشی"
                            subtitle: "نام نمایشی"
                            text: controller.displayName
                            onTextChanged: controller.displayName = text
                        }
                        KivorelTextFields {
                            objectName: "mobileField"
                            width: grid.cell
                            title: "شماره موبایل"
                            subtitle: "شماره موبایل"
                            isEnable: false
                            inputType: Qt.ImhDialableCharactersOnly
                            text: controller.mobile
                        }
                    }
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 32
                        spacing: 24
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "جنسیت"
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textIranSansDescriptionNormal
                            FadeIn on opacity  {
                                delay: 200
                            }
                        }
                        SegmentedToggle {
                            objectName: "genderToggle"
                            labels: ["مرد", "زن"]
                            selectedIndex: controller.genderIndex
                            segmentWidth: 90
                            availableWidth: 180
                            barColor: StyleConstants.dark
                            activeForegroundColor: "white"
                            inactiveForegroundColor: "white"
                            textDirection: Qt.LeftToRight
                            cursorShape: Qt.PointingHandCursor
                            onChosen: index => controller.genderIndex = index
                            FadeIn on opacity  {
                                delay: 300
                            }
                        }
                    }
                    ActionIconButton {
                        objectName: "saveProfileButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: "ذخیره"
                        onPressed: controller.save()
                        FadeIn on opacity  {
                            delay: 400
                        }
                    }
                    Item {
                        width: 1
                        height: 8
                    }
                }
            }
        }

        // The password form.
        Rectangle {
            objectName: "passwordPanel"
            width: parent.panelWidth
            height: parent.height
            radius: 16
            color: StyleConstants.panel
            clip: true
            Flickable {
                anchors.fill: parent
                contentHeight: Math.max(height, passwordColumn.implicitHeight)
                clip: true
                Column {
                    id: passwordColumn
                    width: parent.width
                    spacing: 16
                    Rectangle {
                        width: parent.width
                        height: 56
                        radius: 16
                        color: StyleConstants.panelLight
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: "ویرایش رمز عبور"
                            textFormat: Text.PlainText
                            color: "white"
                            font: StyleConstants.textButton
                        }
                    }
                    // Made only while seen and in use: a playing animation draws at every tick.
                    Loader {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 150
                        height: 150
                        active: Showing.lively
                        sourceComponent: LottieView {
                            source: "qrc:/assets/anims/changepassword.json"
                        }
                    }
                    PasswordFields {
                        id: passwordFields
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 320
                        FadeIn on opacity  {
                            delay: 100
                        }
                    }
                    Text {
                        width: parent.width - 48
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "توجه نمایید پس از تغییر رمز عبور از تمامی دستگاه ها ( همچنین دستگاه فعلی ) خارج خواهید شد."
                        textFormat: Text.PlainText
                        color: StyleConstants.alertRed
                        font: StyleConstants.textNote
                        FadeIn on opacity  {
                            delay: 300
                        }
                    }
                    ActionIconButton {
                        objectName: "changePasswordButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        label: "ویرایش رمز عبور"
                        onPressed: passwords.change(passwordFields.password, passwordFields.repeated)
                        FadeIn on opacity  {
                            delay: 400
                        }
                    }
                    Item {
                        width: 1
                        height: 8
                    }
                }
            }
        }
    }
}
