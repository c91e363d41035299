#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivorel::details {

// Two columns of cells, each next shown child into the column that is shorter so far;
// the first column is the right-hand one. The cells are placed once per frame, when the
// window lays out, however often their heights change while it does: a page of cells
// settling its heights costs one pass, not one pass per change.
class MasonryColumns : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY gapChanged)
    Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY columnWidthChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
public:
    explicit MasonryColumns(QQuickItem *parent = nullptr);

    qreal gap() const { return m_gap; }
    void setGap(qreal gap);
    qreal columnWidth() const { return (width() - m_gap) / 2; }
    qreal contentHeight() const { return m_contentHeight; }

signals:
    void gapChanged();
    void columnWidthChanged();
    void contentHeightChanged();
    // After each pass, so the page can hide the cells far outside the window.
    void placed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    qreal m_gap = 0;
    qreal m_contentHeight = 0;
};

} // namespace kivorel::details
