#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel::details {

// A text drawn out of focus, as a hidden spoiler shows it: laid out as a wrapped, justified
// Text of the same font and width, drawn at a sixth of its size and smoothly scaled back
// up, twice. One texture drawn straight by the scene graph: no layer, so a page of comments
// takes the same single frame as plain texts.
class BlurredText : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit BlurredText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The blurred picture of `text` in a box of `size` (logical pixels), before the scene
    // graph scales it to the box: a third of the box, transparent around the glyphs.
    static QImage blurredImage(const QString &text, const QFont &font, const QColor &color, QSizeF size);

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color = Qt::white;
    QImage m_image; // drawn on the GUI thread when polished, uploaded at the sync
    bool m_imageDirty = false;
};

} // namespace kivorel::details
