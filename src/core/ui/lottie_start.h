#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// Plays a Lottie animation from a frame. Called from QML, gotoAndPlay compiled to C++
// took the overload that looks for a marker of that name and did nothing.
class LottieStart : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // LottieView's file, for a Loader that makes one only once the window is up: naming
    // the type instead would load the animation module with the page.
    Q_PROPERTY(QUrl view READ view CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE static void playFrom(QObject *animation, int frame);
    static QUrl view();
};

} // namespace kivorel
