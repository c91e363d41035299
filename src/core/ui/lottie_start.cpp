/*
 * Starts a Lottie item by invoking its gotoAndPlay by name with an int argument, ignoring null.
 */
#include "core/ui/lottie_start.h"

namespace kivorel {

void LottieStart::playFrom(QObject *animation, int frame)
{
    if (animation)
        QMetaObject::invokeMethod(animation, "gotoAndPlay", Q_ARG(int, frame));
}

QUrl LottieStart::view() { return QUrl(QStringLiteral("qrc:/Kivorel/Core/qml/LottieView.qml")); }

} // namespace kivorel
