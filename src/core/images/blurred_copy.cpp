#include "core/images/blurred_copy.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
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

// Premultiplied ARGB pixels as floats, four channels (a, r, g, b) per pixel, in
// scratch space the thread keeps: fresh memory costs a page fault per page, more
// than the blur of a poster itself. Every value is written before it is read.
struct Channels {
    int w = 0;
    int h = 0;
    float *data = nullptr;
    Channels(int width, int height, std::vector<float> &scratch) : w(width), h(height)
    {
        if (scratch.size() < std::size_t(width) * height * 4)
            scratch.resize(std::size_t(width) * height * 4);
        data = scratch.data();
    }
    std::size_t stride() const { return std::size_t(w) * 4; }
    float *line(int y) const { return data + y * stride(); }
};

thread_local std::vector<float> t_picture; // the picture, then the blur down
thread_local std::vector<float> t_across;
thread_local std::vector<float> t_lines;

Channels unpack(const QImage &image)
{
    Channels out(image.width(), image.height(), t_picture);
    for (int y = 0; y < out.h; ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        float *dst = out.line(y);
        for (int x = 0; x < out.w; ++x) {
            *dst++ = float(qAlpha(src[x]));
            *dst++ = float(qRed(src[x]));
            *dst++ = float(qGreen(src[x]));
            *dst++ = float(qBlue(src[x]));
        }
    }
    return out;
}

// One pass along x (horizontal) or y, each sum rounded to a whole value as an 8-bit
// image would keep it. Each pixel adds its taps in kernel order; the loops run along
// whole lines so the compiler can vectorise them.
Channels blurPass(const Channels &in, const std::vector<float> &k, bool horizontal, std::vector<float> &scratch)
{
    const int radius = int(k.size() / 2);
    const std::size_t stride = in.stride();
    Channels out(in.w, in.h, scratch);
    // One line's sums; across, the line with its edges repeated.
    const Channels lines(in.w + 2 * radius, 2, t_lines);
    float *sum = lines.line(0);
    float *padded = lines.line(1);
    for (int y = 0; y < in.h; ++y) {
        if (horizontal) {
            const float *row = in.line(y);
            for (int x = -radius; x < in.w + radius; ++x) {
                const float *p = row + std::size_t(qBound(0, x, in.w - 1)) * 4;
                std::copy(p, p + 4, padded + std::size_t(x + radius) * 4);
            }
        }
        float *__restrict acc = sum;
        for (int i = 0; i <= 2 * radius; ++i) {
            const float f = k[i];
            const float *__restrict src = horizontal ? padded + std::size_t(i) * 4
                                                     : in.line(qBound(0, y + i - radius, in.h - 1));
            if (i == 0) {
                for (std::size_t j = 0; j < stride; ++j)
                    acc[j] = f * src[j];
            } else {
                for (std::size_t j = 0; j < stride; ++j)
                    acc[j] += f * src[j];
            }
        }
        // Sums are never negative: adding a half and cutting rounds halves up, as lround.
        float *__restrict dst = out.line(y);
        for (std::size_t j = 0; j < stride; ++j)
            dst[j] = float(int(double(acc[j]) + 0.5));
    }
    return out;
}

QImage pack(const Channels &channels)
{
    QImage out(channels.w, channels.h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < channels.h; ++y) {
        const float *src = channels.line(y);
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < channels.w; ++x, src += 4)
            dst[x] = qRgba(int(src[1]), int(src[2]), int(src[3]), int(src[0]));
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
    const Channels across = blurPass(unpack(source), k, true, t_across);
    return pack(blurPass(across, k, false, t_picture));
}

BlurredCopy::BlurredCopy(QQuickItem *parent) : QQuickPaintedItem(parent) { }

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
