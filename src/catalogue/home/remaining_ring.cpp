/*
 * Draws a small progress ring: a full circle as the track and over it an arc in proportion to the
 * value, repainted when the value changes.
 */
#include "home/remaining_ring.h"

#include "style/style_constants.h"

#include <QPainter>
#include <QPen>

namespace kivorel::catalogue {

namespace {
constexpr qreal kSide = 20;
constexpr qreal kStroke = 2.5;
} // namespace

RemainingRing::RemainingRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setImplicitSize(kSide, kSide);
    setAntialiasing(true);
}

void RemainingRing::setValue(qreal value)
{
    if (qFuzzyCompare(value, m_value))
        return;
    m_value = value;
    emit valueChanged();
    update();
}

void RemainingRing::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the stroke falls outside the path, so the radius is cut by it: at width 20 r is 8.75,
    // and the outer edge just touches the item's sides.
    const qreal r = (width() - kStroke) / 2;
    const QRectF box(width() / 2 - r, height() / 2 - r, 2 * r, 2 * r);
    QPen pen(StyleConstants::panel(), kStroke, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    painter->drawEllipse(box);
    // Zero or less leaves the bare track. 0.25 gives a span of -1440, a clockwise quarter; above 1
    // the arc stays one full turn.
    if (m_value > 0) {
        pen.setColor(StyleConstants::orange());
        painter->setPen(pen);
        // From the top, clockwise (QPainter's angles run counter-clockwise in 1/16 degree).
        painter->drawArc(box, 90 * 16, -qRound(360 * 16 * std::min<qreal>(m_value, 1)));
    }
}

} // namespace kivorel::catalogue
