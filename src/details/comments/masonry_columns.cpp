#include "comments/masonry_columns.h"

#include <algorithm>

namespace kivorel::details {

MasonryColumns::MasonryColumns(QQuickItem *parent) : QQuickItem(parent) {}

void MasonryColumns::setGap(qreal gap)
{
    if (qFuzzyCompare(m_gap, gap))
        return;
    m_gap = gap;
    emit gapChanged();
    emit columnWidthChanged();
    polish();
}

void MasonryColumns::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *child = data.item;
        connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void MasonryColumns::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        emit columnWidthChanged();
        polish();
    }
}

void MasonryColumns::updatePolish()
{
    const qreal right = width() - columnWidth();
    qreal heights[2] = {0, 0};
    for (QQuickItem *child : childItems()) {
        // A repeater is a child too; hidden cells (the loading cell while idle) take no place.
        if (!child->isVisible() || child->inherits("QQuickRepeater"))
            continue;
        const int c = heights[0] <= heights[1] ? 0 : 1;
        child->setPosition(QPointF(c == 0 ? right : 0, heights[c]));
        heights[c] += child->height() + m_gap;
    }
    const qreal content = std::max<qreal>(0, std::max(heights[0], heights[1]) - m_gap);
    if (content != m_contentHeight) {
        m_contentHeight = content;
        emit contentHeightChanged();
    }
    emit placed();
}

} // namespace kivorel::details
