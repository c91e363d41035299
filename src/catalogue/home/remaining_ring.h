#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivorel::catalogue {

// The ring of a history card's remaining time: the track and, clockwise from the top,
// the part still to watch; 20 px, stroke 2.5. One painted item, as a row makes many.
class RemainingRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit RemainingRing(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);

    void paint(QPainter *painter) override;

signals:
    void valueChanged();

private:
    qreal m_value = 0;
};

} // namespace kivorel::catalogue
