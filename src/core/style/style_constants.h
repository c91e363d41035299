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

// The colours and named text styles of the whole interface, the button shape and
// the poster grid's column rule. Views take every theme colour from here. The three families are served by Vazirmatn's Bold, Medium
// and Thin faces.
class StyleConstants : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor dark READ dark CONSTANT)
    Q_PROPERTY(QColor panel READ panel CONSTANT)
    Q_PROPERTY(QColor panelLight READ panelLight CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor divider READ divider CONSTANT)
    Q_PROPERTY(QColor hint READ hint CONSTANT)
    Q_PROPERTY(QColor errorRed READ errorRed CONSTANT)
    Q_PROPERTY(QColor disabled READ disabled CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)

public:
    static constexpr QRgb kWhite = 0xFFFFFFFF;
    static constexpr QRgb kWhite70 = 0xB3FFFFFF;
    static constexpr QRgb kDark = 0xFF010102;
    static constexpr QRgb kOrange = 0xFFE98308;
    static constexpr QRgb kPanel = 0xFF0C0F14;      // bars, pills, small buttons
    static constexpr QRgb kPanelLight = 0xFF161D25; // cards, menus, dialogs
    static constexpr QRgb kOutline = 0xFF303032;    // field borders, rules
    static constexpr QRgb kDivider = 0x17FFFFFF;
    static constexpr QRgb kErrorRed = 0xFFFF5252;
    static constexpr QRgb kDisabled = 0xFF9E9E9E;
    static constexpr QRgb kGreen = 0xFF25AC2C;      // dubbed, added

    static QColor orange() { return QColor::fromRgba(kOrange); }
    static QColor dark() { return QColor::fromRgba(kDark); }
    static QColor panel() { return QColor::fromRgba(kPanel); }
    static QColor panelLight() { return QColor::fromRgba(kPanelLight); }
    static QColor outline() { return QColor::fromRgba(kOutline); }
    static QColor divider() { return QColor::fromRgba(kDivider); }
    // Hints and secondary text: white at 70 % as the views have always drawn it
    // (a float alpha, a shade off kWhite70).
    static QColor hint() { return QColor::fromRgbF(1, 1, 1, 0.7); }
    static QColor errorRed() { return QColor::fromRgba(kErrorRed); }
    static QColor disabled() { return QColor::fromRgba(kDisabled); }
    static QColor green() { return QColor::fromRgba(kGreen); }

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
    // A colour with another opacity, for the translucent shades of the theme colours.
    Q_INVOKABLE QColor alpha(const QColor &color, double alpha) const
    {
        QColor c = color;
        c.setAlphaF(float(alpha));
        return c;
    }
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
