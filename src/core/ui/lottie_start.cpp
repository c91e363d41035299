#include "ui/lottie_start.h"

namespace kivorel {

void LottieStart::playFrom(QObject *animation, int frame)
{
    if (animation)
        QMetaObject::invokeMethod(animation, "gotoAndPlay", Q_ARG(int, frame));
}

} // namespace kivorel
