import QtQuick
import QtQuick.Window
import Kivorel.Core
import Kivorel.Account

// Sign-in and sign-up on one panel with a tab toggle. The sign-in tab completes in
// the captcha dialog; the sign-up tab sends at once. Logic: SignInUpController.
FocusScope {
    id: page
    objectName: "signInUpPage"
    focus: true
    readonly property SignInUpController controller: pageController
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property real windowHeight: Window.height > 0 ? Window.height : height

    SignInUpController {
        id: pageController
        onCaptchaRequested: (userName, password) => captchaDialog.openFor(userName, password)
    }

    // The main Enter key sends the current tab from any field; the keypad's does not.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return) {
            event.accepted = true;
            pageController.submit();
        }
    }

    Rectangle {
        anchors.fill: parent
        color: StyleConstants.dark
    }

    // The entrance: fades of 300 ms after their delays, once per page.
    property real toggleOpacity: 0
    property real fieldsOpacity: 0
    property real buttonOpacity: 0
    Timer {
        id: firstFrame
        interval: 100
        running: true
        onTriggered: {
            toggleFade.start();
            fieldsFade.start();
        }
    }
    Timer {
        interval: 200
        running: true
        onTriggered: buttonFade.start()
    }
    NumberAnimation {
        id: toggleFade
        target: page
        property: "toggleOpacity"
        to: 1
        duration: 300
    }
    NumberAnimation {
        id: fieldsFade
        target: page
        property: "fieldsOpacity"
        to: 1
        duration: 300
    }
    NumberAnimation {
        id: buttonFade
        target: page
        property: "buttonOpacity"
        to: 1
        duration: 300
    }

    Rectangle {
        id: panel
        objectName: "signInPanel"
        anchors.centerIn: parent
        width: Math.min(page.windowWidth / 3.2, page.width - 32)
        height: Math.min(page.windowHeight / 1.2, page.height - 32)
        radius: 16
        color: StyleConstants.dark

        Flickable {
            id: scroller
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight)
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: scroller.width
                y: Math.max(0, (scroller.height - implicitHeight) / 2)

                Item {
                    width: 1
                    height: 32
                }
                SegmentedToggle {
                    objectName: "signTabs"
                    anchors.horizontalCenter: parent.horizontalCenter
                    opacity: page.toggleOpacity
                    labels: ["ورود", "ثبت نام"]
                    selectedIndex: pageController.initialIndex
                    segmentWidth: 90
                    availableWidth: column.width
                    barColor: StyleConstants.panel
                    activeForegroundColor: StyleConstants.panel
                    labelStyles: [{
                            "color": "white"
                        }, {
                            "color": "white"
                        }]
                    textDirection: Qt.RightToLeft
                    cursorShape: Qt.PointingHandCursor
                    onChosen: index => pageController.selectTab(index)
                }
                Item {
                    width: 1
                    height: 32
                }
                StyledText {
                    objectName: "signTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    textStyle: "textYekanTitleBoldLight"
                    text: pageController.isSignIn ? "ورود به پنل کاربری" : "ثبت نام پنل کاربری"
                }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    textStyle: "textYekanDescription"
                    text: pageController.isSignIn ? "لطفا نام کاربری و رمز عبور خود را وارد کنید" : "لطفا اطلاعات خواسته شده را وارد نمایید"
                }
                Item {
                    width: 1
                    height: 48
                }

                Column {
                    id: fields
                    width: parent.width
                    opacity: page.fieldsOpacity
                    spacing: 16
                    bottomPadding: 16
                    KivorelTextFields {
                        id: userNameField
                        objectName: "userNameField"
                        x: 48
                        width: parent.width - 96
                        title: "نام کاربری"
                        subtitle: "نام کاربری را وارد کنید"
                        icon: "smiling-face-outline"
                        inputType: Qt.ImhNoAutoUppercase
                        returnMovesFocus: false
                        text: pageController.userName
                        onTextChanged: pageController.userName = text
                    }
                    KivorelTextFields {
                        objectName: "emailField"
                        visible: !pageController.isSignIn
                        x: 48
                        width: parent.width - 96
                        title: "آدرس ایمیل"
                        subtitle: "آدرس ایمیل خود را وارد کنید"
                        icon: "email-outline"
                        inputType: Qt.ImhEmailCharactersOnly
                        returnMovesFocus: false
                        text: pageController.email
                        onTextChanged: pageController.email = text
                    }
                    KivorelTextFields {
                        objectName: "mobileField"
                        visible: !pageController.isSignIn
                        x: 48
                        width: parent.width - 96
                        title: "شماره موبایل"
                        subtitle: "شماره موبایل را وارد کنید"
                        icon: "phone-outline"
                        inputType: Qt.ImhDialableCharactersOnly
                        returnMovesFocus: false
                        text: pageController.mobile
                        onTextChanged: pageController.mobile = text
                    }
                    KivorelTextFields {
                        objectName: "passwordField"
                        x: 48
                        width: parent.width - 96
                        title: "رمز عبور"
                        subtitle: "رمز عبور را وارد کنید"
                        icon: "shield-outline"
                        isPasswordTextFiled: true
                        inputType: Qt.ImhHiddenText | Qt.ImhNoPredictiveText
                        returnMovesFocus: false
                        text: pageController.password
                        onTextChanged: pageController.password = text
                    }
                }

                GenderSelector {
                    objectName: "genderSelector"
                    visible: !pageController.isSignIn
                    x: 64
                    width: parent.width - 128
                    opacity: page.fieldsOpacity
                    gender: pageController.gender
                    onChosen: gender => pageController.selectGender(gender)
                }

                Item {
                    width: 1
                    height: 16
                    visible: pageController.isSignIn
                }
                Row {
                    id: links
                    objectName: "signInLinks"
                    visible: pageController.isSignIn
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    Row {
                        objectName: "forgotPasswordLink"
                        spacing: 8
                        Image {
                            source: "qrc:/assets/image/new-lock.svg"
                            sourceSize: Qt.size(20, 20)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        StyledText {
                            textStyle: "textYekanDescription"
                            text: "رمز عبور را فراموش کرده اید؟"
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: pageController.openForgotPassword()
                        }
                    }
                    Rectangle {
                        width: 1
                        height: 24
                        color: StyleConstants.hint
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Row {
                        objectName: "easyLoginLink"
                        spacing: 8
                        Image {
                            source: "qrc:/assets/image/qr.svg"
                            sourceSize: Qt.size(17, 17)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        StyledText {
                            textStyle: "textYekanDescription"
                            text: "ورود آسان"
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: pageController.openEasyLogin()
                        }
                    }
                }

                Item {
                    width: 1
                    height: 48
                }
                ActionIconButton {
                    objectName: "submitButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    opacity: page.buttonOpacity
                    label: pageController.isSignIn ? "ورود به پنل کاربری" : "ثبت نام در کیورل"
                    onPressed: pageController.submit()
                }
                Item {
                    width: 1
                    height: 32
                }
            }
        }
    }

    CaptchaLoginDialog {
        id: captchaDialog
        pageMirrored: page.LayoutMirroring.enabled
        onFinished: userId => pageController.captchaFinished(userId)
    }
}
