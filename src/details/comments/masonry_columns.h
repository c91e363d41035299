#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivorel::details {

// Two columns of cells, each next shown child into the column that is shorter so far;
// the first column is the right-hand one. The cells are placed once per frame, when the
// window lays out, however often their heights change while it does: a page of cells
// settling its heights costs one pass, not one pass per change.
// A cell whose "panel" property is true stands on a rounded panel. The columns draw all
// the panels themselves, as one node beneath the cells: a panel per cell, drawn between
// one cell's texts and the next's, would keep the renderer from merging those texts.
// Items inside a cell with an "outlineColor" (and "outlineRadius") get a one-pixel rounded
// outline drawn with the panels, for the same reason; items with a "dashColor" (and
// "dashHeight") a vertical dashed line, as DashedLine draws it, without an item per dash.
class MasonryColumns : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY gapChanged)
    Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY columnWidthChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(QColor panelColor READ panelColor WRITE setPanelColor NOTIFY panelColorChanged)
    Q_PROPERTY(qreal panelRadius READ panelRadius WRITE setPanelRadius NOTIFY panelRadiusChanged)
public:
    explicit MasonryColumns(QQuickItem *parent = nullptr);

    qreal gap() const { return m_gap; }
    void setGap(qreal gap);
    qreal columnWidth() const { return (width() - m_gap) / 2; }
    qreal contentHeight() const { return m_contentHeight; }
    QColor panelColor() const { return m_panelColor; }
    void setPanelColor(const QColor &color);
    qreal panelRadius() const { return m_panelRadius; }
    void setPanelRadius(qreal radius);

    // Cells more than a quarter of the window's height outside the window keep their place
    // and their size but are not drawn (their opacity is 0): every cell drawn costs its draw
    // calls in each frame, seen or not, and the list only grows. Done after each placing;
    // the page asks again when anything above the columns moves or the window is resized.
    Q_INVOKABLE void cull();

signals:
    void gapChanged();
    void columnWidthChanged();
    void contentHeightChanged();
    void panelColorChanged();
    void panelRadiusChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    qreal m_gap = 0;
    qreal m_contentHeight = 0;
    QColor m_panelColor = Qt::transparent;
    qreal m_panelRadius = 0;
    // What a cell asks the columns to draw: read once per height of the cell, as these are
    // fixed for a cell, not at each frame by name.
    struct Mark {
        QPointer<QQuickItem> item;
        QColor color;
        float size = 0; // the outline's radius, or the dash's height
        bool dash = false;
    };
    struct CellMarks {
        bool panel = false;
        QList<Mark> marks;
    };
    const CellMarks &marksOf(QQuickItem *cell);
    QHash<QQuickItem *, CellMarks> m_marks;
};

} // namespace kivorel::details
