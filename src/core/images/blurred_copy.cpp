#include "images/blurred_copy.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <vector>

namespace kivorel {

namespace {

std::vector<float> kernel(qreal sigma)
{
    const int radius = int(std::ceil(3 * sigma));
    std::vector<float> k(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        k[i + radius] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += k[i + radius];
    }
    for (float &v : k)
        v /= sum;
    return k;
}

// One pass along x (horizontal) or y; premultiplied ARGB keeps the edges of
// transparent areas from darkening.
QImage blurPass(const QImage &in, const std::vector<float> &k, bool horizontal)
{
    const int w = in.width();
    const int h = in.height();
    const int radius = int(k.size() / 2);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int sx = horizontal ? qBound(0, x + i, w - 1) : x;
                const int sy = horizontal ? y : qBound(0, y + i, h - 1);
                const QRgb p = reinterpret_cast<const QRgb *>(in.constScanLine(sy))[sx];
                const float f = k[i + radius];
                a += f * qAlpha(p);
                r += f * qRed(p);
                g += f * qGreen(p);
                b += f * qBlue(p);
            }
            dst[x] = qRgba(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)), int(std::lround(a)));
        }
    }
    return out;
}

} // namespace

QImage gaussianBlur(const QImage &image, qreal sigma)
{
    if (sigma <= 0 || image.isNull())
        return image;
    const auto k = kernel(sigma);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return blurPass(blurPass(source, k, true), k, false);
}

BlurredCopy::BlurredCopy(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void BlurredCopy::setSource(CachedImage *source)
{
    if (m_source == source)
        return;
    disconnect(m_statusWatch);
    m_source = source;
    if (source)
        m_statusWatch = connect(source, &CachedImage::statusChanged, this, [this] { update(); });
    emit sourceChanged();
    update();
}

void BlurredCopy::setSigma(qreal sigma)
{
    if (qFuzzyCompare(m_sigma + 1, sigma + 1))
        return;
    m_sigma = sigma;
    emit sigmaChanged();
    update();
}

void BlurredCopy::paint(QPainter *painter)
{
    if (!m_source || m_source->image().isNull() || width() <= 0 || height() <= 0)
        return;
    const QImage &picture = m_source->image();
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * dpr).toSize();
    if (picture.cacheKey() != m_blurredKey || pixels != m_blurredSize || m_sigma != m_blurredSigma) {
        // Cropped to fill as the poster is, then blurred at the size it shows.
        const QImage filled = picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QImage cropped = filled.copy((filled.width() - pixels.width()) / 2,
                                           (filled.height() - pixels.height()) / 2, pixels.width(), pixels.height());
        m_blurred = gaussianBlur(cropped, m_sigma * dpr);
        m_blurredKey = picture.cacheKey();
        m_blurredSize = pixels;
        m_blurredSigma = m_sigma;
    }
    painter->drawImage(QRectF(QPointF(0, 0), size()), m_blurred);
}

} // namespace kivorel
