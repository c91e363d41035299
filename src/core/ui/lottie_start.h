#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// Plays a Lottie animation from a frame. Called from QML, gotoAndPlay compiled to C++
// took the overload that looks for a marker of that name and did nothing.
class LottieStart : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static void playFrom(QObject *animation, int frame);
};

} // namespace kivorel
