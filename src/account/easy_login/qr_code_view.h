#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivorel::account {

// The QR code of `text` at the smallest version that holds it at level L, drawn in a
// square of `size` pixels on white with a quiet zone of size/18 on every side: the
// three finder patterns as circular eyes and every dark module as a circle joined to
// its dark neighbours, all in `color`. A null image when the text cannot be encoded.
QImage renderQrCode(const QString &text, int size, QColor color = QColor::fromRgba(0xFFE98308));

// The sign-in code's picture; it paints again only when its content changes.
class QrCodeView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(int paints READ paints NOTIFY painted)

public:
    explicit QrCodeView(QQuickItem *parent = nullptr);

    QString content() const { return m_content; }
    void setContent(const QString &content);
    // How many pictures were drawn, for the view's tests.
    int paints() const { return m_paints; }

    void paint(QPainter *painter) override;

signals:
    void contentChanged();
    void painted();

private:
    QString m_content;
    QImage m_image;
    int m_paints = 0;
};

} // namespace kivorel::account
