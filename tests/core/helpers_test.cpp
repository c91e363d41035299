/*
 * Checks the small helpers behind the views: colours and dates from text, grid columns, named
 * styles, delayed actions, wording, icons and the refusal of links. Most tests are tables of input
 * and expected result. Two style tests reach further: one searches the QML sources for colours and
 * fonts not taken by name, the other walks the meta-object to keep the style table and the
 * properties in step. The debouncer tests run on a clock moved by hand, so their times are exact.
 */
#include "core/l10n/app_localizations.h"
#include "core/style/eva_icons.h"
#include "core/style/style_constants.h"
#include "core/util/debouncer.h"
#include "core/util/formatting.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

// Three digits are doubled, so abc becomes AABBCC, and three or six digits get full opacity. Eight
// digits carry the alpha first: #80FF0000 is red at about half opacity. The leading # is optional.
TEST(HexColor, ReadsEveryLengthAndFallsBackOnMalformedText)
{
    const struct {
        const char *text;
        QRgb expected;
    } cases[] = {
        {"abc", 0xFFAABBCC},
        {"#abc", 0xFFAABBCC},
        {"ff0000", 0xFFFF0000},
        {"#FFFF00", 0xFFFFFF00},
        {"#12345678", 0x12345678},
        {"#80FF0000", 0x80FF0000},
        {"#fff", 0xFFFFFFFF},
        {"000", 0xFF000000},
        // Malformed: the fallback, never an exception inside a view.
        {"", 0xFF123456},
        {"#", 0xFF123456},
        {"#ggg", 0xFF123456},
        {"rgba(0,0,0,0.5)", 0xFF123456},
        {"none", 0xFF123456},
    };
    // No well-formed row gives the fallback colour, so a result of 0xFF123456 can only mean that
    // the text was refused.
    for (const auto &c : cases)
        EXPECT_EQ(colorFromHex(QString::fromUtf8(c.text), 0xFF123456), c.expected) << c.text;
}

// The Persian year begins around 20 March: on the 20th in 2024 but on the 21st in 2025. For the
// row with a zone, 01:00 at +03:30 is 21:30 UTC the day before, so it still falls in 1402. Text
// that is no date gives an empty string.
TEST(FormatDate, WritesPersianSolarDates)
{
    const struct {
        const char *iso;
        const char *expected;
    } cases[] = {
        {"2024-03-20", "01 فروردین 1403"},
        {"2025-03-21", "01 فروردین 1404"},
        {"2026-03-21", "01 فروردین 1405"},
        {"2024-03-19", "29 اسفند 1402"},
        {"2023-10-01T10:00:00", "09 مهر 1402"},
        {"2023-10-01 10:00:00", "09 مهر 1402"},
        // A zone converts to UTC before the calendar fields are taken.
        {"2024-03-20T01:00:00+03:30", "29 اسفند 1402"},
        {"2024-03-19T23:00:00Z", "29 اسفند 1402"},
        {"not a date", ""},
        {"", ""},
        {"2024-13-40", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDate(QString::fromUtf8(c.iso)), QString::fromUtf8(c.expected)) << c.iso;
}

// The steps exclude their own limit: 1900 still has 7 columns and 1900.5 has 8. Asking for less
// space adds one column at each width here.
TEST(StyleConstants, GridColumnsAndNarrowLayoutEdges)
{
    const struct {
        double width;
        int columns;
        int columnsLessSpace;
    } cases[] = {
        {2560, 8, 9},   {1900.5, 8, 9}, {1900, 7, 8}, {1700.1, 7, 8},       {1700, 6, 7},
        {1500.1, 6, 7}, {1500, 5, 6},   {800, 5, 6},  {std::nan(""), 5, 6},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StyleConstants::calculateItemsCount(c.width), c.columns) << c.width;
        // Not-a-number fails every comparison, so it ends at the lowest count, 5, instead of an
        // arbitrary one.
        EXPECT_EQ(StyleConstants::calculateItemsCount(c.width, true), c.columnsLessSpace) << c.width;
    }
    EXPECT_FALSE(Responsive::isMobile(850));
    // The limit itself is not narrow: 850 counts as wide and 849.9 as mobile.
    EXPECT_TRUE(Responsive::isMobile(849.9));
    EXPECT_FALSE(Responsive::isMobile(std::nan("")));
    EXPECT_DOUBLE_EQ(StyleConstants::buttonRadius(), 10.666666666666666);
}

TEST(StyleConstants, NamedStylesMapToTheThreeFamilies)
{
    const TextStyle *title = StyleConstants::find("textTitle");
    // Stops the test here, since the lines below would read through a null pointer.
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->family, "IranSansBold");
    EXPECT_EQ(title->size, 26);
    EXPECT_EQ(title->weight, 700);
    const TextStyle *hint = StyleConstants::find("textFieldHint");
    ASSERT_NE(hint, nullptr);
    // The alpha B3 is 179 of 255, about 0.7, the same shade that the next test expects of hint().
    EXPECT_EQ(hint->color, 0xB3FFFFFFu);
    // The weight comes from the style's entry and not from its name: this one says Light and is
    // drawn in Medium.
    EXPECT_EQ(StyleConstants::fontFor("textYekanNormalLight").weight(), QFont::Medium);
    EXPECT_EQ(StyleConstants::fontFor("textCaption").weight(), QFont::Thin);
    EXPECT_EQ(StyleConstants::fontFor("textSubtitle").weight(), QFont::Bold);
    EXPECT_EQ(StyleConstants::fontFor("textSubtitle").pixelSize(), 20);
    // An unknown name gives null, which the search through the views below uses to find misspelt
    // styles.
    EXPECT_EQ(StyleConstants::find("noSuchStyle"), nullptr);
}

// The views used to write these colours as literals; the shared ones must draw the
// very same colour, translucent shades included.
TEST(StyleConstants, ThemeColoursDrawAsTheLiteralsDid)
{
    // alpha() is called on an object, while the named colours are static.
    const StyleConstants style;
    const struct {
        const char *name;
        QColor shared;
        QColor literal;
    } cases[] = {
        {"orange", StyleConstants::orange(), QColor(QStringLiteral("#E98308"))},
        {"dark", StyleConstants::dark(), QColor(QStringLiteral("#010102"))},
        {"panel", StyleConstants::panel(), QColor(QStringLiteral("#0C0F14"))},
        {"panelLight", StyleConstants::panelLight(), QColor(QStringLiteral("#161D25"))},
        {"divider", StyleConstants::divider(), QColor(QStringLiteral("#17FFFFFF"))},
        {"hint", StyleConstants::hint(), QColor::fromRgbF(1, 1, 1, 0.7)},
        {"orange 0.3", style.alpha(StyleConstants::orange(), 0.3),
         QColor::fromRgbF(0xE9 / 255., 0x83 / 255., 0x08 / 255., 0.3)},
        {"orange 0.04", style.alpha(StyleConstants::orange(), 0.04),
         QColor::fromRgbF(0xE9 / 255., 0x83 / 255., 0x08 / 255., 0.04)},
        {"dark 0.8", style.alpha(StyleConstants::dark(), 0.8), QColor::fromRgbF(1 / 255., 1 / 255., 2 / 255., 0.8)},
        {"panel 0.9", style.alpha(StyleConstants::panel(), 0.9),
         QColor::fromRgbF(0x0C / 255., 0x0F / 255., 0x14 / 255., 0.9)},
        {"darkInk", StyleConstants::darkInk(), QColor(QStringLiteral("#1E1E1E"))},
        {"couponRemove", StyleConstants::couponRemove(), QColor(QStringLiteral("#D32F2F"))},
        {"discountTint", StyleConstants::discountTint(), QColor(QStringLiteral("#E57373"))},
        {"alertRed", StyleConstants::alertRed(), QColor(QStringLiteral("#E7232B"))},
        {"profileEditTint", StyleConstants::profileEditTint(), QColor(QStringLiteral("#984EF5"))},
        {"passwordEditTint", StyleConstants::passwordEditTint(), QColor(QStringLiteral("#1CD365"))},
        {"titleBar", StyleConstants::titleBar(), QColor(QStringLiteral("#0B0F14"))},
        {"listCard", StyleConstants::listCard(), QColor(QStringLiteral("#0C0F15"))},
        {"bannerRed", StyleConstants::bannerRed(), QColor(QStringLiteral("#80140C"))},
        {"requestsCardTop", StyleConstants::requestsCardTop(), QColor(QStringLiteral("#A666E6"))},
        {"requestsCardBottom", StyleConstants::requestsCardBottom(), QColor(QStringLiteral("#4A1271"))},
        {"publicListsCardTop", StyleConstants::publicListsCardTop(), QColor(QStringLiteral("#ADD661"))},
        {"publicListsCardBottom", StyleConstants::publicListsCardBottom(), QColor(QStringLiteral("#419339"))},
        {"purchasesCardTop", StyleConstants::purchasesCardTop(), QColor(QStringLiteral("#F8B130"))},
        {"purchasesCardBottom", StyleConstants::purchasesCardBottom(), QColor(QStringLiteral("#C56519"))},
        {"instagramFrom", StyleConstants::instagramFrom(), QColor(QStringLiteral("#E1306C"))},
        {"instagramTo", StyleConstants::instagramTo(), QColor(QStringLiteral("#F77737"))},
        {"telegramFrom", StyleConstants::telegramFrom(), QColor(QStringLiteral("#0088CC"))},
        {"telegramTo", StyleConstants::telegramTo(), QColor(QStringLiteral("#229ED9"))},
        {"progressTrack", StyleConstants::progressTrack(), QColor(QStringLiteral("#1B1C1E"))},
        {"captionYellow", StyleConstants::captionYellow(), QColor(QStringLiteral("#FFFF00"))},
        {"dubbedBadge", StyleConstants::dubbedBadge(), QColor(QStringLiteral("#203E2D"))},
        {"dubbedBadgeText", StyleConstants::dubbedBadgeText(), QColor(QStringLiteral("#21AB28"))},
        {"sliderTrack", StyleConstants::sliderTrack(), QColor(QStringLiteral("#1E2026"))},
        {"pillsBackground", StyleConstants::pillsBackground(), QColor(QStringLiteral("#1E2025"))},
        {"captionStrip", StyleConstants::captionStrip(), QColor(QStringLiteral("#161D27"))},
        {"captionStripStep", StyleConstants::captionStripStep(), QColor(QStringLiteral("#25303F"))},
        {"currentTile", StyleConstants::currentTile(), QColor(QStringLiteral("#191C22"))},
        {"pinCurrent", StyleConstants::pinCurrent(), QColor(QStringLiteral("#2196F3"))},
        {"pinEmpty", StyleConstants::pinEmpty(), QColor(QStringLiteral("#2A2E35"))},
        {"pasteOffer", StyleConstants::pasteOffer(), QColor(QStringLiteral("#81C784"))},
        {"subscriptionGauge", StyleConstants::subscriptionGauge(), QColor(QStringLiteral("red"))},
        {"scrim", StyleConstants::scrim(), QColor::fromRgbF(0, 0, 0, 0.54)},
        {"dialogBorder", StyleConstants::dialogBorder(), QColor::fromRgbF(1, 1, 1, 0.09)},
        {"bottomBarTint", StyleConstants::bottomBarTint(), QColor::fromRgbF(0.5, 0.5, 0.5, 0.1)},
        {"logoutRed 0.25", style.alpha(StyleConstants::logoutRed(), 0.25), QColor::fromRgbF(0.906, 0.137, 0.169, 0.25)},
        {"headerShade 0.55", style.alpha(StyleConstants::headerShade(), 0.55),
         QColor::fromRgbF(0.004, 0.004, 0.008, 0.55)},
        {"panelLight 0.9", style.alpha(StyleConstants::panelLight(), 0.9),
         QColor::fromRgbF(22 / 255., 29 / 255., 37 / 255., 0.9)},
        {"white 0.3", style.alpha(QColor(QStringLiteral("white")), 0.3), QColor::fromRgbF(1, 1, 1, 0.3)},
        {"black 0.88", style.alpha(QColor(QStringLiteral("black")), 0.88), QColor::fromRgbF(0, 0, 0, 0.88)},
    };
    for (const auto &c : cases) {
        // Compared with 16 bits per channel and then with 8. The finer one catches an alpha that
        // was rounded too early: 0.3 is about 19660 of 65535, but going through 8 bits would make
        // it 19532 or 19789.
        EXPECT_EQ(c.shared.rgba64(), c.literal.rgba64()) << c.name;
        EXPECT_EQ(c.shared.rgba(), c.literal.rgba()) << c.name;
    }
}

// Views take every colour and text style from StyleConstants by name: a colour or a
// font written out in a view would drift from the theme unseen.
TEST(StyleConstants, ViewsTakeColoursAndTextStylesByName)
{
    // The only colours a view may spell: CSS's white and black (the theme's own white
    // and black) and transparent (no colour). Shades are StyleConstants.alpha or
    // Qt.darker of a named colour.
    const QStringList allowedNames{QStringLiteral("white"), QStringLiteral("black"), QStringLiteral("transparent")};
    QStringList colourNames;
    // Takes the names Qt itself knows, less the allowed ones, so the rule covers what QML would
    // accept as a colour name.
    for (const QString &name : QColor::colorNames())
        if (!allowedNames.contains(name))
            colourNames << QRegularExpression::escape(name);
    const struct {
        const char *what;
        // The colour patterns for hexadecimal and names include the quotes on both sides, so a
        // word such as "redeem" does not match "red".
        QRegularExpression pattern;
    } rules[] = {
        {"a font by family and size", QRegularExpression(QStringLiteral("\\bfontOf\\s*\\("))},
        {"a colour in hexadecimal", QRegularExpression(QStringLiteral("[\"']#[0-9A-Fa-f]{3,8}[\"']"))},
        {"a colour by its components",
         QRegularExpression(QStringLiteral("\\bQt\\.(rgba|rgb|hsla|hsl|hsva|hsv)\\s*\\("))},
        {"a colour by its CSS name",
         QRegularExpression(QStringLiteral("[\"'](%1)[\"']").arg(colourNames.join(QLatin1Char('|'))),
                            QRegularExpression::CaseInsensitiveOption)},
    };
    // Finds styles read as properties, such as StyleConstants.textTitle, and captures the part
    // after the dot.
    const QRegularExpression styleProperty(QStringLiteral("\\bStyleConstants\\.(text\\w+)"));
    // Finds styles given as text, either after textStyle: or as the argument of font() or color().
    const QRegularExpression styleName(
        QStringLiteral("(?:\\btextStyle:\\s*|StyleConstants\\.(?:font|color)\\()\"(\\w+)\""));
    const QMetaObject &style = StyleConstants::staticMetaObject;
    QStringList found;
    // The path leads from the test data folder up to the sources, so the test needs the source
    // tree present when it runs.
    QDirIterator it(QStringLiteral(KIVOREL_TEST_DATA_DIR "/../../src"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // File and line, counted from one, so that a finding can be looked up directly.
            const QString where = QStringLiteral("%1:%2: ").arg(file.fileName()).arg(i + 1);
            // Lines are searched one at a time, so a pattern must stand within a single line to be
            // found.
            for (const auto &rule : rules)
                if (lines[i].contains(rule.pattern))
                    found << where + QLatin1String(rule.what) + QStringLiteral(": ") + lines[i].trimmed();
            // A misspelt name would only show as a warning on the page that has it.
            for (auto m = styleProperty.globalMatch(lines[i]); m.hasNext();) {
                const QString name = m.next().captured(1);
                // These names are resolved as properties, so the meta-object is asked and not the
                // style table.
                if (style.indexOfProperty(name.toLatin1().constData()) < 0)
                    found << where + QStringLiteral("no text style ") + name;
            }
            for (auto m = styleName.globalMatch(lines[i]); m.hasNext();) {
                const QString name = m.next().captured(1);
                // A name passed as text is looked up in the table at run time, so the table is
                // asked here.
                if (!StyleConstants::find(name))
                    found << where + QStringLiteral("no text style ") + name;
            }
        }
    }
    // A wrong path would find no files and let the test pass with nothing searched.
    EXPECT_GT(files, 20);
    // The findings are collected over the whole tree and shown together, rather than stopping at
    // the first.
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// Views read a style through its property: each named style has one, giving its font.
TEST(StyleConstants, EveryNamedStyleIsAProperty)
{
    const QMetaObject &meta = StyleConstants::staticMetaObject;
    const StyleConstants style;
    int styles = 0;
    for (const TextStyle &s : StyleConstants::styles()) {
        if (QByteArray(s.name).startsWith("comment"))
            continue; // the comments' colours, read by StyleConstants.color(name)
        ++styles;
        const int index = meta.indexOfProperty(s.name);
        // The index is used on the next line, so a missing property must end the test here.
        ASSERT_GE(index, 0) << s.name;
        // Reads through the meta-object by name, the way a view does, and compares the whole font.
        EXPECT_EQ(meta.property(index).read(&style).value<QFont>(), StyleConstants::fontFor(QLatin1String(s.name)))
            << s.name;
    }
    // Guards the loop: a table that is empty or cut short would otherwise pass.
    EXPECT_GT(styles, 26);
    // The captions' style at the size the viewer picked.
    EXPECT_EQ(style.sized(StyleConstants::textYekanNormalLight(), 29),
              StyleConstants::familyFont(QStringLiteral("IranSansMedium"), 29));
    // And back: every font property names a style of the table.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        if (meta.property(i).metaType() == QMetaType::fromType<QFont>())
            EXPECT_NE(StyleConstants::find(QLatin1String(meta.property(i).name())), nullptr) << meta.property(i).name();
}

TEST(Debouncer, RunsOnlyTheLastActionOfABurst)
{
    FakeScheduler clock;
    Debouncer debounce(1500ms, clock);
    std::vector<std::pair<int, long>> ran;
    // The number is captured by value, as it is a parameter of the outer lambda and gone once that
    // returns. Each run notes its number and the clock's time.
    auto action = [&](int n) { return [&, n] { ran.emplace_back(n, long(clock.now().count())); }; };
    debounce(action(1));
    clock.advance(500ms);
    debounce(action(2));
    clock.advance(500ms);
    // The calls come at 0, 500 and 1000 ms and each restarts the wait, so the third is due at 1000
    // + 1500 = 2500 ms.
    debounce(action(3));
    clock.advance(1499ms);
    // At 2499 ms nothing may have run, neither the last action nor the two it replaced.
    EXPECT_TRUE(ran.empty());
    clock.advance(1ms);
    EXPECT_EQ(ran, (std::vector<std::pair<int, long>>{{3, 2500}}));
    // Calls further apart than the quiet period each run.
    debounce(action(4));
    // 1600 ms is more than the quiet period of 1500, so this action runs before the next call
    // could replace it.
    clock.advance(1600ms);
    debounce(action(5));
    clock.advance(1600ms);
    // One run from the burst and two from the separate calls.
    EXPECT_EQ(ran.size(), 3u);
}

// The clock outlives the debouncer here. Going past the due time would run the action if
// destroying the debouncer did not cancel it.
TEST(Debouncer, PendingActionDiesWithItsOwner)
{
    FakeScheduler clock;
    bool ran = false;
    {
        Debouncer debounce(1000ms, clock);
        debounce([&] { ran = true; });
    }
    clock.advance(2000ms);
    EXPECT_FALSE(ran);
}

TEST(AppLocalizations, PersianWhateverTheSystemLanguage)
{
    // Persian is the sole supported language, so other languages, the empty text and the plain "C"
    // locale all lead to it.
    for (const char *preferred : {"en_US", "de_DE", "fa_IR", "", "C", "iw_IL", "fa"})
        EXPECT_EQ(AppLocalizations::resolveLocale(QString::fromLatin1(preferred)), "fa") << preferred;
    // The rule itself, with more than one supported locale.
    EXPECT_EQ(AppLocalizations::resolveLocale("iw_IL", {"fa", "he"}), "he");
    // German is in neither place, so the first supported locale wins. Just above, iw, the old code
    // for Hebrew, is matched to its present code he.
    EXPECT_EQ(AppLocalizations::resolveLocale("de_DE", {"fa", "he"}), "fa");
    EXPECT_TRUE(AppLocalizations::isSupported("fa"));
    EXPECT_FALSE(AppLocalizations::isSupported("en"));
}

TEST(AppLocalizations, CountDownText)
{
    // The number is put inside the sentence, in Western digits.
    EXPECT_EQ(AppLocalizations::count_down(45), QString::fromUtf8("ارسال مجدد کد در 45 ثانیه"));
    EXPECT_EQ(AppLocalizations::title(), QString::fromUtf8("عنوان"));
}

TEST(EvaIcons, ReadsCodePointsFromTheStylesheet)
{
    // The raw string keeps the backslash, so the parser sees the escape as it stands in a
    // stylesheet. The rules cover both a block over several lines and one on a single line.
    const auto map = EvaIcons::parseStylesheet(R"css(
.eva-arrow-back::before {
    content: "\ea09";
}
.eva-close-outline::before { content: "\ea60"; }
)css");
    // The keys drop the "eva-" prefix and the "::before" ending.
    EXPECT_EQ(map.value("arrow-back"), char32_t(0xea09));
    EXPECT_EQ(map.value("close-outline"), char32_t(0xea60));
    // The bundled stylesheet is found and read.
    EXPECT_EQ(EvaIcons::codePoint("arrow-back"), char32_t(0xea09));
    // An unknown icon gives an empty string, so a view draws nothing rather than a wrong sign.
    EXPECT_TRUE(EvaIcons::glyph("no-such-icon").isEmpty());
}

TEST(DashedLine, OneDashPerTwoDashHeights)
{
    EXPECT_EQ(Formatting::dashCount(35), 5);
    EXPECT_EQ(Formatting::dashCount(20), 3);
    // A length too short for one dash gives none.
    EXPECT_EQ(Formatting::dashCount(5), 0);
    // Turning not-a-number into an integer is undefined in C++, so it has to be caught before the
    // conversion.
    EXPECT_EQ(Formatting::dashCount(std::nan("")), 0);
}

TEST(Launch, RefusesAnythingButWebAddresses)
{
    // Only the refusals are checked here: opening a browser is the desktop's part.
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "kivorel://pay", "", "https://"})
        EXPECT_FALSE(launch(QString::fromLatin1(address))) << address;
}
