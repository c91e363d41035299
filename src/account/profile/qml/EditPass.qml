import QtQuick
import QtQuick.Controls
import Kivorel.Core
import Kivorel.Account

// The password form alone.
Rectangle {
    id: page
    objectName: "editPassPage"
    color: Theme.background

    PasswordChangeController {
        id: passwords
    }

    ProfileTitleBar {
        id: bar
        title: "ویرایش رمز عبور"
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight
        clip: true
        Column {
            id: column
            width: Math.min(420, parent.width - 64)
            anchors.horizontalCenter: parent.horizontalCenter
            Item {
                width: 1
                height: 32
            }
            PasswordFields {
                id: passwordFields
                width: parent.width
                icon: "shield"
                FadeIn on opacity  {
                    delay: 100
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "توجه نمایید پس از تغییر رمز عبور از تمامی دستگاه ها ( همچنین دستگاه فعلی ) خارج خواهید شد."
                textFormat: Text.PlainText
                color: StyleConstants.alertRed
                font: StyleConstants.textNote
            }
            Item {
                width: 1
                height: 32
            }
            ActionIconButton {
                objectName: "savePasswordButton"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "ذخیره"
                onPressed: passwords.change(passwordFields.password, passwordFields.repeated)
                FadeIn on opacity  {
                    delay: 200
                }
            }
            Item {
                width: 1
                height: 80
            }
        }
    }
}
