// Draws the demo catalogue's posters: one JPEG per title, <postID>.jpg, into the
// folder given as the only argument. Run by the build, so no image is committed.
#include "catalogue.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextOption>

#include <cstdio>

// Paints the images a service run needs ahead of time: it walks titles() and then people(), fills
// a QImage for each through a QPainter and saves it as JPEG under the output folder. Exit code 2
// means a wrong argument count and 1 a folder or file that could not be written, so a build step
// stops at the first failed image. The pictures depend only on catalogue data and the installed
// fonts.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivorel_demo_posters OUTPUT_DIR\n");
        return 2;
    }
    // Has to be set before QGuiApplication is constructed, which picks its platform plugin then;
    // offscreen lets text be drawn on a machine with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const auto &t : demo::catalogue::titles()) {
        QImage img(300, 450, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // This constructor ignores the alpha byte, so a 0xRRGGBB value with a zero top byte still
        // gives an opaque colour.
        const QColor base(QRgb(t.color));
        QLinearGradient g(0, 0, 0, img.height());
        g.setColorAt(0, base.lighter(160));
        g.setColorAt(1, base.darker(250));
        p.fillRect(img.rect(), g);
        // A few circles so posters differ beyond their colour.
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 5; ++k) {
            // Radii run from 30 to 99. For post id 1234567 and k = 0 the radius is 30 + 3703701 %
            // 70 = 31 and the centre is (169, 137).
            const int r = 30 + int((t.postId * (k + 3)) % 70);
            p.setBrush(QColor(255, 255, 255, 18 + 6 * k));
            p.drawEllipse(QPoint(int((t.postId * (k + 7)) % 300), 60 + int((t.postId * (k + 11)) % 240)), r, r);
        }
        p.setPen(Qt::white);
        QFont f("DejaVu Sans");
        f.setPixelSize(30);
        f.setBold(true);
        p.setFont(f);
        QTextOption centred(Qt::AlignCenter);
        centred.setWrapMode(QTextOption::WordWrap);
        p.drawText(QRectF(16, 250, 268, 110), QString::fromStdString(t.title), centred);
        f.setPixelSize(16);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRectF(16, 360, 268, 30), QString::fromStdString(t.titleEn), QTextOption(Qt::AlignCenter));
        p.drawText(QRectF(16, 395, 268, 30),
                   QStringLiteral("%1 · IMDb %2").arg(t.year).arg(QString::fromStdString(t.rate)),
                   QTextOption(Qt::AlignCenter));
        // The painter must let go of the image before it is saved.
        p.end();
        const QString file = out.filePath(QString::number(t.postId) + ".jpg");
        if (!img.save(file, "JPEG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    // The people's photos: a head and shoulders on the person's colour, with initials.
    QDir().mkpath(out.filePath(QStringLiteral("photos")));
    for (const auto &person : demo::catalogue::people()) {
        QImage img(240, 320, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor base(QRgb(person.color));
        QLinearGradient g(0, 0, 0, img.height());
        g.setColorAt(0, base.lighter(150));
        g.setColorAt(1, base.darker(200));
        p.fillRect(img.rect(), g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(QPoint(120, 120), 55, 62);
        // Reaches y = 340 on a 320 high image, so the bottom edge cuts the shoulders off.
        p.drawRoundedRect(QRectF(40, 200, 160, 140), 70, 70);
        p.setPen(Qt::white);
        QFont f("DejaVu Sans");
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 90, 240, 60), QString::fromStdString(person.name).left(1), QTextOption(Qt::AlignCenter));
        p.end();
        const QString file = out.filePath(QString::fromStdString(person.photoPath()));
        if (!img.save(file, "JPEG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
