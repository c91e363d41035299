#include "core/images/cached_image.h"

#include "core/images/image_cache.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace kivorel {

CachedImage::CachedImage(QQuickItem *parent) : QQuickPaintedItem(parent) { }

void CachedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_image = QImage();
    ++m_generation;
    emit sourceChanged();
    if (source.isEmpty()) {
        setStatus(Null);
        update();
        return;
    }
    setStatus(Loading);
    // Made by QML, the item learns its size only once complete; one waiting for its
    // size asks for the new source when the size comes.
    if (isComponentComplete() && !m_waitingForSize)
        load();
}

void CachedImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (m_status != Loading)
        return;
    if (!size().isEmpty()) {
        load();
        return;
    }
    // Anchored to a parent that completes after it: the size comes a moment later, and
    // a request now would decode the picture at its own, larger size. Should no size
    // come, the picture is still asked for once the creation is over.
    m_waitingForSize = true;
    QMetaObject::invokeMethod(this, &CachedImage::stopWaitingForSize, Qt::QueuedConnection);
}

void CachedImage::stopWaitingForSize()
{
    if (!m_waitingForSize)
        return;
    m_waitingForSize = false;
    if (m_status == Loading)
        load();
}

void CachedImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (!newGeometry.size().isEmpty())
        stopWaitingForSize();
}

void CachedImage::load()
{
    // Decoded no larger than the item shows it, on this screen.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : qApp->devicePixelRatio();
    const QSize shown = (size() * ratio).toSize();
    const quint64 generation = m_generation;
    ImageCache::instance().request(
        m_source, this,
        [this, generation](const QImage &image, const QString &error) {
            if (generation != m_generation)
                return; // the source changed meanwhile
            m_image = image;
            setStatus(error.isEmpty() ? Ready : Error);
            update();
        },
        shown);
}

void CachedImage::setRadius(qreal r)
{
    if (qFuzzyCompare(r, m_radius))
        return;
    m_radius = r;
    emit radiusChanged();
    update();
}

void CachedImage::setStatus(Status s)
{
    if (s == m_status)
        return;
    m_status = s;
    emit statusChanged();
}

void CachedImage::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QSizeF box = size();
    const QSizeF scaled = QSizeF(m_image.size()).scaled(box, Qt::KeepAspectRatioByExpanding);
    const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), box), m_radius, m_radius);
        painter->setClipPath(clip);
    }
    painter->drawImage(target, m_image);
}

} // namespace kivorel
