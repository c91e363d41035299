#pragma once

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace kivorel::test {

// zbarimg's reading of a QR picture, or empty, as a phone's scanner reads the screen:
// more white around than the picture's own narrow quiet zone, and the orange
// modules told from the white by a brightness threshold.
inline QString decodeQr(const QImage &shown)
{
    const QImage &picture = shown;
    static QTemporaryDir dir;
    const int pad = picture.width() / 6;
    QImage image(picture.size() + QSize(2 * pad, 2 * pad), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(pad, pad, picture);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qGray(image.pixel(x, y)) < 200 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    image.save(file);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    if (!zbar.waitForFinished(10000))
        return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace kivorel::test
