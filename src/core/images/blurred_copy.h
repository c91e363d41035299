#pragma once

#include "core/images/cached_image.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// A Gaussian blur of standard deviation sigma (in pixels) in both directions; pixels
// beyond the edges repeat the edge. sigma <= 0 returns the image unchanged.
QImage gaussianBlur(const QImage &image, qreal sigma);

// Paints a CachedImage's picture, cropped to fill like it, blurred with sigma logical
// pixels. The blur is computed once per picture, size and sigma.
class BlurredCopy : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivorel::CachedImage *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal sigma READ sigma WRITE setSigma NOTIFY sigmaChanged)
public:
    explicit BlurredCopy(QQuickItem *parent = nullptr);

    CachedImage *source() const { return m_source; }
    void setSource(CachedImage *source);
    qreal sigma() const { return m_sigma; }
    void setSigma(qreal sigma);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void sigmaChanged();

private:
    QPointer<CachedImage> m_source;
    QMetaObject::Connection m_statusWatch;
    qreal m_sigma = 0;
    QImage m_blurred;
    qint64 m_blurredKey = 0;
    QSize m_blurredSize;
    qreal m_blurredSigma = -1;
};

} // namespace kivorel
