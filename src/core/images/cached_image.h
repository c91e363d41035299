/*
 * Declares a QML item that requests, holds and paints one picture. A new source clears the old
 * picture and raises the generation; the request starts at once or waits until the item knows its
 * size, and an answer from an earlier generation is dropped.
 */
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// An image from the network through ImageCache, cropped to fill the item.
class CachedImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit CachedImage(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    // Null until a load succeeds, and again as soon as the source changes, so callers check
    // isNull() before drawing.
    const QImage &image() const { return m_image; }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void statusChanged();
    void radiusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setStatus(Status s);
    void load();
    void stopWaitingForSize();

    QUrl m_source;
    QImage m_image;
    Status m_status = Null;
    qreal m_radius = 0;
    quint64 m_generation = 0;
    bool m_waitingForSize = false;
};

} // namespace kivorel
