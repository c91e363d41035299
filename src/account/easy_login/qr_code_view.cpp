/*
 * Turns a text into a QR picture and shows it in a Qt Quick item. renderQrCode draws the dark
 * modules first and then puts round eyes in the three finder corners, which the module loop leaves
 * blank. QrCodeView keeps the last picture: setContent drops it and asks for a repaint, and paint
 * renders anew only when it is gone or its pixel width no longer fits.
 */
#include "account/easy_login/qr_code_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <qrencode.h>

#include <memory>

namespace kivorel::account {

namespace {

// Rows and columns 0..6 at three corners hold the finder patterns.
bool inFinder(int x, int y, int width)
{
    // In a 21-module code near covers 0 to 6 and far covers 14 to 20. The bottom right corner is
    // not tested, since a QR code has no finder pattern there.
    const auto near = [](int v) { return v < 7; };
    const auto far = [width](int v) { return v >= width - 7; };
    return (near(x) && near(y)) || (far(x) && near(y)) || (near(x) && far(y));
}

} // namespace

QImage renderQrCode(const QString &text, int size, QColor color)
{
    const QByteArray utf8 = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeData(int(utf8.size()),
                                                                           reinterpret_cast<const unsigned char *>(
                                                                               utf8.constData()),
                                                                           0, QR_ECLEVEL_L),
                                                         &QRcode_free);
    if (!code || size <= 0)
        return {};
    const int width = code->width;
    // The bounds test comes before the array read, so asking for the neighbour of the last column
    // or row gives light. Finder modules count as light too, so no circle is drawn there and no
    // join reaches in.
    const auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < width && (code->data[y * width + x] & 1) && !inFinder(x, y, width);
    };

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const double quiet = size / 18.0; // 10 of 180
    // With size 180 and 21 modules, quiet is 10 and m is about 7.62, so at(0) is 10 and at(21) is
    // 170.
    const double m = (size - 2 * quiet) / width;
    const auto at = [&](double v) { return quiet + v * m; };

    QPainterPath modules;
    // Circles and joining squares overlap; the default odd-even fill would leave holes there.
    modules.setFillRule(Qt::WindingFill);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!dark(x, y))
                continue;
            modules.addEllipse(QRectF(at(x), at(y), m, m));
            // Touching dark neighbours are joined, so runs of modules show no gaps.
            if (dark(x + 1, y))
                modules.addRect(QRectF(at(x + 0.5), at(y), m, m));
            if (dark(x, y + 1))
                modules.addRect(QRectF(at(x), at(y + 0.5), m, m));
        }
    }
    p.drawPath(modules);

    // Circular eyes: a ring one module thick around a disc of three modules.
    const QPointF origins[] = {{0, 0}, {double(width - 7), 0}, {0, double(width - 7)}};
    for (const QPointF &o : origins) {
        const QPointF centre(at(o.x() + 3.5), at(o.y() + 3.5));
        QPainterPath ring;
        ring.addEllipse(centre, 3.5 * m, 3.5 * m);
        ring.addEllipse(centre, 2.5 * m, 2.5 * m);
        p.drawPath(ring); // odd-even fill: the hole stays white
        p.drawEllipse(centre, 1.5 * m, 1.5 * m);
    }
    return image;
}

QrCodeView::QrCodeView(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void QrCodeView::setContent(const QString &content)
{
    if (content == m_content)
        return;
    m_content = content;
    m_image = {};
    emit contentChanged();
    update();
}

void QrCodeView::paint(QPainter *painter)
{
    const int side = int(qMin(width(), height()));
    if (side <= 0 || m_content.isEmpty())
        return;
    // Drawn once per content and size; a repaint of the item only copies it.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int pixels = int(side * dpr);
    // Widths are compared in device pixels: side 180 at ratio 1.5 needs 270, so a changed ratio
    // also renders again.
    if (m_image.isNull() || m_image.width() != pixels) {
        m_image = renderQrCode(m_content, pixels);
        m_image.setDevicePixelRatio(dpr);
        ++m_paints;
        emit painted();
    }
    painter->drawImage(QRectF(0, 0, side, side), m_image);
}

} // namespace kivorel::account
