#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

struct TextStyle {
    const char *name;
    const char *family; // "IranSansBold", "IranSansMedium" or "IranSansThin"
    int size;
    int weight;
    QRgb color;
};

// The named text styles of the whole interface, the button shape and the poster
// grid's column rule. The three families are served by Vazirmatn's Bold, Medium
// and Thin faces.
class StyleConstants : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double buttonRadius READ buttonRadius CONSTANT)

public:
    static constexpr QRgb kWhite = 0xFFFFFFFF;
    static constexpr QRgb kWhite70 = 0xB3FFFFFF;
    static constexpr QRgb kDark = 0xFF010102;
    static constexpr QRgb kOrange = 0xFFE98308;

    static StyleConstants *create(QQmlEngine *, QJSEngine *);

    // nullptr for an unknown name.
    static const TextStyle *find(const QString &name);
    // The font a style asks for; an unknown name gives the Medium family at 14.
    static QFont fontFor(const QString &name);
    static QFont familyFont(const QString &family, int pixelSize);
    static int calculateItemsCount(double windowWidth, bool lessSpace = false);
    static double buttonRadius() { return 16.0 / 1.5; }

    // Registers the bundled typefaces with the text engine; safe to call twice.
    static void loadFonts();

    Q_INVOKABLE QFont font(const QString &name) const { return fontFor(name); }
    Q_INVOKABLE QColor color(const QString &name) const;
    // A face of one family at a size, for variants a page derives.
    Q_INVOKABLE QFont fontOf(const QString &family, int pixelSize) const { return familyFont(family, pixelSize); }
    Q_INVOKABLE int itemsCount(double windowWidth, bool lessSpace = false) const
    {
        return calculateItemsCount(windowWidth, lessSpace);
    }

private:
    using QObject::QObject;
};

// Narrow layouts start below 850 logical pixels.
class Responsive : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static bool isMobile(double windowWidth) { return windowWidth < 850; }
};

} // namespace kivorel
