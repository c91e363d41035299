#include "details/comments/blurred_text.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kivorel::details {

BlurredText::BlurredText(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void BlurredText::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    polish();
}

void BlurredText::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    emit fontChanged();
    polish();
}

void BlurredText::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    polish();
}

void BlurredText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void BlurredText::itemChange(ItemChange change, const ItemChangeData &data)
{
    // A polish asked for before the item had a window is dropped.
    if (change == ItemSceneChange && data.window)
        polish();
    QQuickItem::itemChange(change, data);
}

QImage BlurredText::blurredImage(const QString &text, const QFont &font, const QColor &color, QSizeF size)
{
    if (size.width() < 1 || size.height() < 1)
        return {};
    const QSize small(std::max(1, int(std::lround(size.width() / 6))),
                      std::max(1, int(std::lround(size.height() / 6))));
    const QSize third(std::max(1, int(std::lround(size.width() / 3))),
                      std::max(1, int(std::lround(size.height() / 3))));

    // The lines as the Text beside it breaks them: at words where it can, anywhere where
    // it must; justified, the direction taken from the text.
    QTextOption option(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Unhinted, so the glyphs keep their weight when drawn this small.
    QFont unhinted = font;
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    QTextLayout layout(text, unhinted);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(size.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();

    QImage image(small, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(small.width() / size.width(), small.height() / size.height());
        painter.setPen(color);
        layout.draw(&painter, QPointF(0, 0));
    }
    // Glyphs a few pixels tall are faint: laid over themselves once, they come out about
    // as bright as the Text's own glyphs would at that size.
    {
        const QImage once = image;
        QPainter painter(&image);
        painter.drawImage(0, 0, once);
    }
    return image.scaled(third, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void BlurredText::updatePolish()
{
    m_image = blurredImage(m_text, m_font, m_color, size());
    m_imageDirty = true;
    update();
}

QSGNode *BlurredText::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_image.isNull()) {
        delete node;
        m_imageDirty = false;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setFiltering(QSGTexture::Linear);
        node->setOwnsTexture(true);
    }
    if (m_imageDirty) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageDirty = false;
    }
    node->setRect(boundingRect());
    return node;
}

} // namespace kivorel::details
