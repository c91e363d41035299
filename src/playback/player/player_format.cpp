/*
 * Turns playback times and speeds into display text, and computes the evenly spaced values of a
 * stepped slider.
 */
#include "playback/player/player_format.h"

#include <algorithm>
#include <cmath>

namespace kivorel {

// Negative input counts as zero. For 3723 seconds, 62 minutes modulo 60 leaves 2, giving
// "01:02:03".
QString formatDuration(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 secs = seconds % 60;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (hours == 0)
        return two(minutes) + QLatin1Char(':') + two(secs);
    return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
}

QList<double> sliderSteps(double min, double max, int divisions)
{
    QList<double> steps;
    if (divisions <= 0)
        return {min};
    for (int i = 0; i <= divisions; ++i)
        steps.append(min + i * (max - min) / divisions);
    return steps;
}

double snapToStep(double value, double min, double max, int divisions)
{
    // This guard keeps the division and the clamp below valid.
    if (divisions <= 0 || max <= min)
        return min;
    value = std::clamp(value, min, max);
    const double step = (max - min) / divisions;
    // With 0.5..2.0 in 3 divisions the step is 0.5, so 1.3 rounds from 1.6 steps to 2 and gives
    // 1.5.
    return min + std::round((value - min) / step) * step;
}

QString speedLabel(double speed) { return QString::number(speed, 'f', 1) + QLatin1Char('x'); }

} // namespace kivorel
