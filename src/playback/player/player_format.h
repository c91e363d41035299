#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// "04:07" below an hour, "01:02:03" (or "123:00:00") from an hour on.
QString formatDuration(qint64 seconds);

// The values of a stepped slider: min + i * (max - min) / divisions, i = 0..divisions.
QList<double> sliderSteps(double min, double max, int divisions);
// The step value nearest to value.
double snapToStep(double value, double min, double max, int divisions);
// "1.5x"
QString speedLabel(double speed);

// The same helpers for the views.
class PlayerFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString duration(double seconds) const { return formatDuration(qint64(seconds)); }
    Q_INVOKABLE QList<double> steps(double min, double max, int divisions) const
    {
        return sliderSteps(min, max, divisions);
    }
    Q_INVOKABLE double snap(double value, double min, double max, int divisions) const
    {
        return snapToStep(value, min, max, divisions);
    }
    Q_INVOKABLE QString speed(double value) const { return speedLabel(value); }
};

} // namespace kivorel
