#include "core/style/style_constants.h"

#include <QFontDatabase>
#include <QQmlEngine>

#include <array>

namespace kivorel {

namespace {

constexpr QRgb W = StyleConstants::kWhite;
constexpr QRgb W70 = StyleConstants::kWhite70;
constexpr QRgb D = StyleConstants::kDark;
constexpr QRgb O = StyleConstants::kOrange;

constexpr std::array kStyles{
    TextStyle{"textTitle", "IranSansBold", 26, 700, W},
    TextStyle{"textSubtitle", "IranSansBold", 20, 500, W},
    TextStyle{"textYekanHeaderBoldLight", "IranSansBold", 20, 800, W},
    TextStyle{"textYekanTitleBoldLight", "IranSansBold", 18, 500, W},
    TextStyle{"textYekanTitleBold", "IranSansBold", 18, 500, D},
    TextStyle{"textButton", "IranSansBold", 16, 600, W},
    TextStyle{"textButtonLight", "IranSansBold", 16, 600, D},
    TextStyle{"textButtonPrimaryColorYekan", "IranSansBold", 16, 500, O},
    TextStyle{"textButtonPrimaryColorYekanSmall", "IranSansBold", 14, 500, O},
    TextStyle{"textIranSansDescriptionBold", "IranSansBold", 14, 500, W},
    TextStyle{"textYekanDescriptionBold", "IranSansBold", 14, 500, W},
    TextStyle{"textYekanDescriptionBoldDark", "IranSansBold", 14, 500, D},
    TextStyle{"textKivorelRate", "IranSansBold", 14, 600, W},
    TextStyle{"textKivorelSliderRate", "IranSansBold", 12, 600, W},
    TextStyle{"textYekanNormalLight", "IranSansMedium", 16, 400, W},
    TextStyle{"textDescription", "IranSansMedium", 16, 400, W},
    TextStyle{"textYekanNormal", "IranSansMedium", 16, 400, D},
    TextStyle{"textIranSansDescriptionNormal", "IranSansMedium", 14, 400, W},
    TextStyle{"textIranSansDescriptionNormalDark", "IranSansMedium", 14, 400, D},
    TextStyle{"textYekanSmall", "IranSansMedium", 12, 400, W},
    TextStyle{"textYekanSubtitle", "IranSansMedium", 12, 400, W70},
    TextStyle{"textFieldInput", "IranSansThin", 14, 300, W},
    TextStyle{"textYekanDescription", "IranSansThin", 14, 300, W},
    TextStyle{"textCaption", "IranSansThin", 14, 300, W},
    TextStyle{"textFieldHint", "IranSansThin", 14, 300, W70},
    TextStyle{"textCaptionSemiWhite", "IranSansThin", 14, 300, W70},
    // Sizes the scale above leaves out, each named for what it sets.
    TextStyle{"textCardHeading", "IranSansBold", 15, 700, W}, // headings and buttons of cards and sheets
    TextStyle{"textCardBody", "IranSansMedium", 15, 400, W}, // body lines of cards and sheets
    TextStyle{"textNote", "IranSansMedium", 13, 400, W}, // dates, sizes, counts, short notes
    TextStyle{"textBadge", "IranSansBold", 13, 700, W}, // badges and small buttons on pictures
    TextStyle{"textTag", "IranSansMedium", 11, 400, W}, // qualities, dates and counts in a card's corner
    TextStyle{"textFootnote", "IranSansThin", 12, 300, W70}, // a row's date or subtitle under its name
    TextStyle{"textLatinSmall", "Poppins", 12, 400, W}, // Latin names and numbers of the cards
    TextStyle{"textLatin", "Poppins", 14, 400, W},
    TextStyle{"textLatinLarge", "Poppins", 16, 400, W},
    TextStyle{"textPlanPrice", "IranSansBold", 22, 700, W}, // a plan card's price
    TextStyle{"textCheckoutPlan", "IranSansBold", 17, 700, W}, // the checkout's plan line
    TextStyle{"textProfileName", "IranSansMedium", 20, 400, W}, // the profile page's display name
    TextStyle{"textDetailsHeading", "Roboto", 30, 400, W}, // the title page's Latin heading
    TextStyle{"textDetailsFaTitle", "IranSansMedium", 18, 400, W}, // the title page's Persian title
    TextStyle{"textChartRate", "IranSansBold", 28, 700, W}, // a chart row's IMDb rate
    TextStyle{"textMenuBadge", "IranSansBold", 8, 700, W}, // the count on a title menu's entry
    TextStyle{"textUserBoxAction", "IranSansBold", 10, 700, W}, // the user box's dashboard link
    TextStyle{"textDashboardUpdated", "IranSansThin", 13, 300, W70}, // the dashboard's last-update line
    TextStyle{"textYearHint", "IranSansThin", 9, 300, W70}, // the year fields' hint of the query page
    TextStyle{"textSeenYearHint", "IranSansMedium", 9, 400, W70}, // the year fields' hint of the seen list's filters
    // The comments' own colours: a comment's panel and the spoiler badge.
    TextStyle{"commentPanel", "IranSansMedium", 16, 400, 0xFF0C0F15},
    TextStyle{"commentSpoilerBadge", "IranSansMedium", 11, 400, 0xFFE7232B},
};

// Each family is one face of the bundled typeface, whatever weight a style asks
// for, as a single-face family renders.
QFont::Weight faceWeight(const QString &family)
{
    if (family == QLatin1String("IranSansBold"))
        return QFont::Bold;
    if (family == QLatin1String("IranSansThin"))
        return QFont::Thin;
    return QFont::Medium;
}

} // namespace

StyleConstants *StyleConstants::create(QQmlEngine *, QJSEngine *) { return new StyleConstants; }

const TextStyle *StyleConstants::find(const QString &name)
{
    for (const auto &style : kStyles) {
        if (name == QLatin1String(style.name))
            return &style;
    }
    return nullptr;
}

std::span<const TextStyle> StyleConstants::styles() { return kStyles; }

QFont StyleConstants::familyFont(const QString &family, int pixelSize)
{
    // The Latin-only Poppins, Roboto and JetBrains Mono have their own faces; every
    // Persian family is Vazirmatn.
    const bool latin = family == QLatin1String("Poppins") || family == QLatin1String("Roboto")
                       || family == QLatin1String("JetBrains Mono");
    QFont font(latin ? family : QStringLiteral("Vazirmatn"));
    font.setWeight(faceWeight(family));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont StyleConstants::fontFor(const QString &name)
{
    const TextStyle *style = find(name);
    if (!style)
        return familyFont(QStringLiteral("IranSansMedium"), 14);
    return familyFont(QLatin1String(style->family), style->size);
}

QFont StyleConstants::font(const QString &name) const
{
    if (!find(name))
        qWarning("StyleConstants: no text style named %s", qPrintable(name));
    return fontFor(name);
}

QColor StyleConstants::color(const QString &name) const
{
    const TextStyle *style = find(name);
    if (!style)
        qWarning("StyleConstants: no text style named %s", qPrintable(name));
    return QColor::fromRgba(style ? style->color : kWhite);
}

int StyleConstants::calculateItemsCount(double w, bool lessSpace)
{
    const int extra = lessSpace ? 1 : 0;
    if (w > 1900)
        return 8 + extra;
    if (w > 1700)
        return 7 + extra;
    if (w > 1500)
        return 6 + extra;
    return 5 + extra; // also a width that is not a number
}

void StyleConstants::loadFonts()
{
    static const bool loaded = [] {
        const char *files[] = {
            ":/fonts/vazirmatn/fonts/ttf/Vazirmatn-Bold.ttf",
            ":/fonts/vazirmatn/fonts/ttf/Vazirmatn-Medium.ttf",
            ":/fonts/vazirmatn/fonts/ttf/Vazirmatn-Thin.ttf",
            ":/fonts/eva-icons/style/fonts/Eva-Icons.ttf",
            ":/fonts/@fontsource/poppins/files/poppins-latin-400-normal.woff",
            ":/fonts/@fontsource/poppins/files/poppins-latin-500-normal.woff",
            ":/fonts/@fontsource/poppins/files/poppins-latin-600-normal.woff",
            ":/fonts/@fontsource/roboto/files/roboto-latin-400-normal.woff",
            ":/fonts/@fontsource/roboto/files/roboto-latin-700-normal.woff",
            ":/fonts/@fontsource/jetbrains-mono/files/jetbrains-mono-latin-500-normal.woff",
        };
        bool ok = true;
        for (const char *file : files)
            ok = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && ok;
        return ok;
    }();
    Q_UNUSED(loaded);
}

} // namespace kivorel
