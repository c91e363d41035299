#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <span>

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
// the poster grid's column rule. Views take every theme colour from here. The three families are served by Vazirmatn's
// Bold, Medium and Thin faces.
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
    Q_PROPERTY(QColor darkInk READ darkInk CONSTANT)
    Q_PROPERTY(QColor couponRemove READ couponRemove CONSTANT)
    Q_PROPERTY(QColor discountTint READ discountTint CONSTANT)
    Q_PROPERTY(QColor alertRed READ alertRed CONSTANT)
    Q_PROPERTY(QColor profileEditTint READ profileEditTint CONSTANT)
    Q_PROPERTY(QColor passwordEditTint READ passwordEditTint CONSTANT)
    Q_PROPERTY(QColor titleBar READ titleBar CONSTANT)
    Q_PROPERTY(QColor listCard READ listCard CONSTANT)
    Q_PROPERTY(QColor bannerRed READ bannerRed CONSTANT)
    Q_PROPERTY(QColor requestsCardTop READ requestsCardTop CONSTANT)
    Q_PROPERTY(QColor requestsCardBottom READ requestsCardBottom CONSTANT)
    Q_PROPERTY(QColor publicListsCardTop READ publicListsCardTop CONSTANT)
    Q_PROPERTY(QColor publicListsCardBottom READ publicListsCardBottom CONSTANT)
    Q_PROPERTY(QColor purchasesCardTop READ purchasesCardTop CONSTANT)
    Q_PROPERTY(QColor purchasesCardBottom READ purchasesCardBottom CONSTANT)
    Q_PROPERTY(QColor instagramFrom READ instagramFrom CONSTANT)
    Q_PROPERTY(QColor instagramTo READ instagramTo CONSTANT)
    Q_PROPERTY(QColor telegramFrom READ telegramFrom CONSTANT)
    Q_PROPERTY(QColor telegramTo READ telegramTo CONSTANT)
    Q_PROPERTY(QColor subscriptionGauge READ subscriptionGauge CONSTANT)
    Q_PROPERTY(QColor progressTrack READ progressTrack CONSTANT)
    Q_PROPERTY(QColor captionYellow READ captionYellow CONSTANT)
    Q_PROPERTY(QColor dubbedBadge READ dubbedBadge CONSTANT)
    Q_PROPERTY(QColor dubbedBadgeText READ dubbedBadgeText CONSTANT)
    Q_PROPERTY(QColor sliderTrack READ sliderTrack CONSTANT)
    Q_PROPERTY(QColor pillsBackground READ pillsBackground CONSTANT)
    Q_PROPERTY(QColor captionStrip READ captionStrip CONSTANT)
    Q_PROPERTY(QColor captionStripStep READ captionStripStep CONSTANT)
    Q_PROPERTY(QColor currentTile READ currentTile CONSTANT)
    Q_PROPERTY(QColor pinCurrent READ pinCurrent CONSTANT)
    Q_PROPERTY(QColor pinEmpty READ pinEmpty CONSTANT)
    Q_PROPERTY(QColor pasteOffer READ pasteOffer CONSTANT)
    Q_PROPERTY(QColor logoutRed READ logoutRed CONSTANT)
    Q_PROPERTY(QColor headerShade READ headerShade CONSTANT)
    Q_PROPERTY(QColor bottomBarTint READ bottomBarTint CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor dialogBorder READ dialogBorder CONSTANT)
    // The named text styles; a page derives a variant by changing its size or colour.
    Q_PROPERTY(QFont textTitle READ textTitle CONSTANT)
    Q_PROPERTY(QFont textSubtitle READ textSubtitle CONSTANT)
    Q_PROPERTY(QFont textYekanHeaderBoldLight READ textYekanHeaderBoldLight CONSTANT)
    Q_PROPERTY(QFont textYekanTitleBoldLight READ textYekanTitleBoldLight CONSTANT)
    Q_PROPERTY(QFont textYekanTitleBold READ textYekanTitleBold CONSTANT)
    Q_PROPERTY(QFont textButton READ textButton CONSTANT)
    Q_PROPERTY(QFont textButtonLight READ textButtonLight CONSTANT)
    Q_PROPERTY(QFont textButtonPrimaryColorYekan READ textButtonPrimaryColorYekan CONSTANT)
    Q_PROPERTY(QFont textButtonPrimaryColorYekanSmall READ textButtonPrimaryColorYekanSmall CONSTANT)
    Q_PROPERTY(QFont textIranSansDescriptionBold READ textIranSansDescriptionBold CONSTANT)
    Q_PROPERTY(QFont textYekanDescriptionBold READ textYekanDescriptionBold CONSTANT)
    Q_PROPERTY(QFont textYekanDescriptionBoldDark READ textYekanDescriptionBoldDark CONSTANT)
    Q_PROPERTY(QFont textKivorelRate READ textKivorelRate CONSTANT)
    Q_PROPERTY(QFont textKivorelSliderRate READ textKivorelSliderRate CONSTANT)
    Q_PROPERTY(QFont textYekanNormalLight READ textYekanNormalLight CONSTANT)
    Q_PROPERTY(QFont textDescription READ textDescription CONSTANT)
    Q_PROPERTY(QFont textYekanNormal READ textYekanNormal CONSTANT)
    Q_PROPERTY(QFont textIranSansDescriptionNormal READ textIranSansDescriptionNormal CONSTANT)
    Q_PROPERTY(QFont textIranSansDescriptionNormalDark READ textIranSansDescriptionNormalDark CONSTANT)
    Q_PROPERTY(QFont textYekanSmall READ textYekanSmall CONSTANT)
    Q_PROPERTY(QFont textYekanSubtitle READ textYekanSubtitle CONSTANT)
    Q_PROPERTY(QFont textFieldInput READ textFieldInput CONSTANT)
    Q_PROPERTY(QFont textYekanDescription READ textYekanDescription CONSTANT)
    Q_PROPERTY(QFont textCaption READ textCaption CONSTANT)
    Q_PROPERTY(QFont textFieldHint READ textFieldHint CONSTANT)
    Q_PROPERTY(QFont textCaptionSemiWhite READ textCaptionSemiWhite CONSTANT)
    Q_PROPERTY(QFont textCardHeading READ textCardHeading CONSTANT)
    Q_PROPERTY(QFont textCardBody READ textCardBody CONSTANT)
    Q_PROPERTY(QFont textNote READ textNote CONSTANT)
    Q_PROPERTY(QFont textBadge READ textBadge CONSTANT)
    Q_PROPERTY(QFont textTag READ textTag CONSTANT)
    Q_PROPERTY(QFont textFootnote READ textFootnote CONSTANT)
    Q_PROPERTY(QFont textLatinSmall READ textLatinSmall CONSTANT)
    Q_PROPERTY(QFont textLatin READ textLatin CONSTANT)
    Q_PROPERTY(QFont textLatinLarge READ textLatinLarge CONSTANT)
    Q_PROPERTY(QFont textPlanPrice READ textPlanPrice CONSTANT)
    Q_PROPERTY(QFont textCheckoutPlan READ textCheckoutPlan CONSTANT)
    Q_PROPERTY(QFont textProfileName READ textProfileName CONSTANT)
    Q_PROPERTY(QFont textDetailsHeading READ textDetailsHeading CONSTANT)
    Q_PROPERTY(QFont textDetailsFaTitle READ textDetailsFaTitle CONSTANT)
    Q_PROPERTY(QFont textChartRate READ textChartRate CONSTANT)
    Q_PROPERTY(QFont textMenuBadge READ textMenuBadge CONSTANT)
    Q_PROPERTY(QFont textUserBoxAction READ textUserBoxAction CONSTANT)
    Q_PROPERTY(QFont textDashboardUpdated READ textDashboardUpdated CONSTANT)
    Q_PROPERTY(QFont textYearHint READ textYearHint CONSTANT)
    Q_PROPERTY(QFont textSeenYearHint READ textSeenYearHint CONSTANT)

public:
    static constexpr QRgb kWhite = 0xFFFFFFFF;
    static constexpr QRgb kWhite70 = 0xB3FFFFFF;
    static constexpr QRgb kDark = 0xFF010102;
    static constexpr QRgb kOrange = 0xFFE98308;
    static constexpr QRgb kPanel = 0xFF0C0F14; // bars, pills, small buttons
    static constexpr QRgb kPanelLight = 0xFF161D25; // cards, menus, dialogs
    static constexpr QRgb kOutline = 0xFF303032; // field borders, rules
    static constexpr QRgb kDivider = 0x17FFFFFF;
    static constexpr QRgb kErrorRed = 0xFFFF5252;
    static constexpr QRgb kDisabled = 0xFF9E9E9E;
    static constexpr QRgb kGreen = 0xFF25AC2C; // dubbed, added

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
    // Text on the accent: the recommended badge, the plans' message.
    static QColor darkInk() { return QColor::fromRgba(0xFF1E1E1E); }
    // The checkout's remove-coupon button.
    static QColor couponRemove() { return QColor::fromRgba(0xFFD32F2F); }
    // The checkout's discount line.
    static QColor discountTint() { return QColor::fromRgba(0xFFE57373); }
    // Delete buttons and form errors.
    static QColor alertRed() { return QColor::fromRgba(0xFFE7232B); }
    // The profile page's option icons.
    static QColor profileEditTint() { return QColor::fromRgba(0xFF984EF5); }
    static QColor passwordEditTint() { return QColor::fromRgba(0xFF1CD365); }
    // The 56-pixel title bars of the list pages.
    static QColor titleBar() { return QColor::fromRgba(0xFF0B0F14); }
    // Rows of the charts and notifications.
    static QColor listCard() { return QColor::fromRgba(0xFF0C0F15); }
    // The e-mail confirmation and title-request banners.
    static QColor bannerRed() { return QColor::fromRgba(0xFF80140C); }
    // The dashboard's option cards, top and bottom of each.
    static QColor requestsCardTop() { return QColor::fromRgba(0xFFA666E6); }
    static QColor requestsCardBottom() { return QColor::fromRgba(0xFF4A1271); }
    static QColor publicListsCardTop() { return QColor::fromRgba(0xFFADD661); }
    static QColor publicListsCardBottom() { return QColor::fromRgba(0xFF419339); }
    static QColor purchasesCardTop() { return QColor::fromRgba(0xFFF8B130); }
    static QColor purchasesCardBottom() { return QColor::fromRgba(0xFFC56519); }
    // The dashboard's social rows.
    static QColor instagramFrom() { return QColor::fromRgba(0xFFE1306C); }
    static QColor instagramTo() { return QColor::fromRgba(0xFFF77737); }
    static QColor telegramFrom() { return QColor::fromRgba(0xFF0088CC); }
    static QColor telegramTo() { return QColor::fromRgba(0xFF229ED9); }
    // The dashboard's days-left arc.
    static QColor subscriptionGauge() { return QColor::fromRgba(0xFFFF0000); }
    // The download ring's empty track.
    static QColor progressTrack() { return QColor::fromRgba(0xFF1B1C1E); }
    // Captions before the viewer picks a colour.
    static QColor captionYellow() { return QColor::fromRgba(0xFFFFFF00); }
    // The player's dubbed badge and its text.
    static QColor dubbedBadge() { return QColor::fromRgba(0xFF203E2D); }
    static QColor dubbedBadgeText() { return QColor::fromRgba(0xFF21AB28); }
    // The player settings' slider track and pills.
    static QColor sliderTrack() { return QColor::fromRgba(0xFF1E2026); }
    static QColor pillsBackground() { return QColor::fromRgba(0xFF1E2025); }
    // The caption size strip and its unlit steps.
    static QColor captionStrip() { return QColor::fromRgba(0xFF161D27); }
    static QColor captionStripStep() { return QColor::fromRgba(0xFF25303F); }
    // The player's current season tile.
    static QColor currentTile() { return QColor::fromRgba(0xFF191C22); }
    // The code entry's next cell and its empty cells.
    static QColor pinCurrent() { return QColor::fromRgba(0xFF2196F3); }
    static QColor pinEmpty() { return QColor::fromRgba(0xFF2A2E35); }
    // The code a paste offers, in the code entry's question.
    static QColor pasteOffer() { return QColor::fromRgba(0xFF81C784); }
    // The dashboard's sign-out button, drawn in shades of it.
    static QColor logoutRed() { return QColor::fromRgbF(0.906f, 0.137f, 0.169f); }
    // The title page's header gradient, drawn in shades of it.
    static QColor headerShade() { return QColor::fromRgbF(0.004f, 0.004f, 0.008f); }
    // The player's bottom bar.
    static QColor bottomBarTint() { return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.1f); }
    // Behind the form dialogs.
    static QColor scrim() { return QColor::fromRgbF(0.f, 0.f, 0.f, 0.54f); }
    // The form dialogs' edge.
    static QColor dialogBorder() { return QColor::fromRgbF(1.f, 1.f, 1.f, 0.09f); }

    static QFont textTitle() { return fontFor(QStringLiteral("textTitle")); }
    static QFont textSubtitle() { return fontFor(QStringLiteral("textSubtitle")); }
    static QFont textYekanHeaderBoldLight() { return fontFor(QStringLiteral("textYekanHeaderBoldLight")); }
    static QFont textYekanTitleBoldLight() { return fontFor(QStringLiteral("textYekanTitleBoldLight")); }
    static QFont textYekanTitleBold() { return fontFor(QStringLiteral("textYekanTitleBold")); }
    static QFont textButton() { return fontFor(QStringLiteral("textButton")); }
    static QFont textButtonLight() { return fontFor(QStringLiteral("textButtonLight")); }
    static QFont textButtonPrimaryColorYekan() { return fontFor(QStringLiteral("textButtonPrimaryColorYekan")); }
    static QFont textButtonPrimaryColorYekanSmall()
    {
        return fontFor(QStringLiteral("textButtonPrimaryColorYekanSmall"));
    }
    static QFont textIranSansDescriptionBold() { return fontFor(QStringLiteral("textIranSansDescriptionBold")); }
    static QFont textYekanDescriptionBold() { return fontFor(QStringLiteral("textYekanDescriptionBold")); }
    static QFont textYekanDescriptionBoldDark() { return fontFor(QStringLiteral("textYekanDescriptionBoldDark")); }
    static QFont textKivorelRate() { return fontFor(QStringLiteral("textKivorelRate")); }
    static QFont textKivorelSliderRate() { return fontFor(QStringLiteral("textKivorelSliderRate")); }
    static QFont textYekanNormalLight() { return fontFor(QStringLiteral("textYekanNormalLight")); }
    static QFont textDescription() { return fontFor(QStringLiteral("textDescription")); }
    static QFont textYekanNormal() { return fontFor(QStringLiteral("textYekanNormal")); }
    static QFont textIranSansDescriptionNormal() { return fontFor(QStringLiteral("textIranSansDescriptionNormal")); }
    static QFont textIranSansDescriptionNormalDark()
    {
        return fontFor(QStringLiteral("textIranSansDescriptionNormalDark"));
    }
    static QFont textYekanSmall() { return fontFor(QStringLiteral("textYekanSmall")); }
    static QFont textYekanSubtitle() { return fontFor(QStringLiteral("textYekanSubtitle")); }
    static QFont textFieldInput() { return fontFor(QStringLiteral("textFieldInput")); }
    static QFont textYekanDescription() { return fontFor(QStringLiteral("textYekanDescription")); }
    static QFont textCaption() { return fontFor(QStringLiteral("textCaption")); }
    static QFont textFieldHint() { return fontFor(QStringLiteral("textFieldHint")); }
    static QFont textCaptionSemiWhite() { return fontFor(QStringLiteral("textCaptionSemiWhite")); }
    static QFont textCardHeading() { return fontFor(QStringLiteral("textCardHeading")); }
    static QFont textCardBody() { return fontFor(QStringLiteral("textCardBody")); }
    static QFont textNote() { return fontFor(QStringLiteral("textNote")); }
    static QFont textBadge() { return fontFor(QStringLiteral("textBadge")); }
    static QFont textTag() { return fontFor(QStringLiteral("textTag")); }
    static QFont textFootnote() { return fontFor(QStringLiteral("textFootnote")); }
    static QFont textLatinSmall() { return fontFor(QStringLiteral("textLatinSmall")); }
    static QFont textLatin() { return fontFor(QStringLiteral("textLatin")); }
    static QFont textLatinLarge() { return fontFor(QStringLiteral("textLatinLarge")); }
    static QFont textPlanPrice() { return fontFor(QStringLiteral("textPlanPrice")); }
    static QFont textCheckoutPlan() { return fontFor(QStringLiteral("textCheckoutPlan")); }
    static QFont textProfileName() { return fontFor(QStringLiteral("textProfileName")); }
    static QFont textDetailsHeading() { return fontFor(QStringLiteral("textDetailsHeading")); }
    static QFont textDetailsFaTitle() { return fontFor(QStringLiteral("textDetailsFaTitle")); }
    static QFont textChartRate() { return fontFor(QStringLiteral("textChartRate")); }
    static QFont textMenuBadge() { return fontFor(QStringLiteral("textMenuBadge")); }
    static QFont textUserBoxAction() { return fontFor(QStringLiteral("textUserBoxAction")); }
    static QFont textDashboardUpdated() { return fontFor(QStringLiteral("textDashboardUpdated")); }
    static QFont textYearHint() { return fontFor(QStringLiteral("textYearHint")); }
    static QFont textSeenYearHint() { return fontFor(QStringLiteral("textSeenYearHint")); }

    static StyleConstants *create(QQmlEngine *, QJSEngine *);

    // nullptr for an unknown name.
    static const TextStyle *find(const QString &name);
    static std::span<const TextStyle> styles();
    // The font a style asks for; an unknown name gives the Medium family at 14.
    static QFont fontFor(const QString &name);
    static QFont familyFont(const QString &family, int pixelSize);
    static int calculateItemsCount(double windowWidth, bool lessSpace = false);
    static double buttonRadius() { return 16.0 / 1.5; }

    // Registers the bundled typefaces with the text engine; safe to call twice.
    static void loadFonts();

    // A style by its name, for views that take the name as a property; an unknown name warns.
    Q_INVOKABLE QFont font(const QString &name) const;
    Q_INVOKABLE QColor color(const QString &name) const;
    // A colour with another opacity, for the translucent shades of the theme colours.
    Q_INVOKABLE QColor alpha(const QColor &color, double alpha) const
    {
        QColor c = color;
        c.setAlphaF(float(alpha));
        return c;
    }
    // A named style at another size, for text whose size the viewer picks.
    Q_INVOKABLE QFont sized(const QFont &style, int pixelSize) const
    {
        QFont f = style;
        f.setPixelSize(pixelSize);
        return f;
    }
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
