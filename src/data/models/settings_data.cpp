/*
 * Reads and writes the player preferences, lists the options for them and builds the query that
 * saves them. fromJson fills missing texts with defaults, the helpers in player_settings translate
 * between stored texts and heights, list indexes or colors, and saveQuery lays the changes over a
 * record. The stored texts are the common ground of all these steps, so an option's value, its
 * default and its conversion have to agree.
 */
#include "data/models/settings_data.h"

#include "data/repositories/query_encoding.h"

#include <QColor>
#include <QStringList>

#include <cmath>

kivorel::json::Json kivorel::SettingsData::toJson() const { return kivorel::json::write(*this); }

namespace kivorel {

SettingsData SettingsData::fromJson(const json::Json &j)
{
    SettingsData r = json::read<SettingsData>(j);
    // Absent and null both leave a text without value; the service's defaults fill them.
    const auto fill = [](std::optional<std::string> &field, const char *value) {
        if (!field)
            field = value;
    };
    // `flag` is not filled and stays without value when absent. An empty text counts as a value
    // and is kept.
    fill(r.sizeSubtitle, kDefaultSize);
    fill(r.colorSubtitle, kDefaultColor);
    fill(r.bgSubtitle, kDefaultBackground);
    fill(r.subtitle, kDefaultSubtitle);
    fill(r.type, kDefaultType);
    fill(r.quality, kDefaultQuality);
    return r;
}

SettingsData SettingsData::playbackDefaults()
{
    SettingsData r;
    r.sizeSubtitle = kDefaultSize;
    r.colorSubtitle = kDefaultColor;
    r.bgSubtitle = kDefaultBackground;
    r.subtitle = kDefaultSubtitle;
    r.quality = kDefaultQuality;
    r.type = kDefaultType;
    r.flag = true;
    return r;
}

namespace player_settings {

namespace {
SubtitleSizes option(const char *name, const char *value)
{
    // The labels are UTF-8 literals with Persian text, so they are decoded as UTF-8.
    return {QString::fromUtf8(name), QString::fromUtf8(value)};
}
} // namespace

const std::vector<SubtitleSizes> &captionsOptions()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference;
    // the other lists work the same way.
    static const std::vector<SubtitleSizes> list{option("فعال", "persian"), option("غیرفعال", "nosubtitle")};
    return list;
}

const std::vector<SubtitleSizes> &sizeOptions()
{
    // sizeIndexOf returns positions in this list, so a new order changes what its indexes mean.
    static const std::vector<SubtitleSizes> list{option("خیلی کوچک", "10.86"), option("کوچک", "18.1"),
                                                 option("متوسط", "28.96"), option("بزرگ", "45"),
                                                 option("خیلی بزرگ", "65")};
    return list;
}

const std::vector<SubtitleSizes> &colorOptions()
{
    static const std::vector<SubtitleSizes> list{option("سفید", "#ffffff"), option("زرد", "#FFFF00"),
                                                 option("نیلی", "#00FFFF"), option("سبز", "#00FF00"),
                                                 option("مشکی", "#000000")};
    return list;
}

const std::vector<SubtitleSizes> &backgroundOptions()
{
    static const std::vector<SubtitleSizes> list{option("بی رنگ", "none"), option("تیره کم رنگ", "rgba(0,0,0,0.5)"),
                                                 option("مشکی", "#000")};
    return list;
}

const std::vector<SubtitleSizes> &accountKindOptions()
{
    static const std::vector<SubtitleSizes> list{option("زیرنویس", "subtitle"), option("دوبله", "dubbed")};
    return list;
}

const QStringList &qualityHeights()
{
    static const QStringList list{QStringLiteral("480"), QStringLiteral("720"), QStringLiteral("1080")};
    return list;
}

std::optional<QString> heightOfCode(const std::optional<std::string> &code)
{
    // An optional without value equals none of these texts and falls through to no height.
    if (code == "0")
        return QStringLiteral("1080");
    if (code == "1")
        return QStringLiteral("720");
    if (code == "2")
        return QStringLiteral("480");
    return std::nullopt;
}

QString codeOfHeight(const QString &height)
{
    if (height == QLatin1String("1080"))
        return QStringLiteral("0");
    if (height == QLatin1String("720"))
        return QStringLiteral("1");
    // The fallback is the same code as kDefaultQuality, so an unknown height is stored as 480.
    return QStringLiteral("2");
}

int sizeIndexOf(const std::optional<std::string> &size)
{
    if (!size)
        return -1;
    bool ok = false;
    // Compared as numbers, not texts, because sizeText writes "45.0" where the list holds "45":
    // both parse to 45 and give index 3. Exact equality holds since both sides are parsed from
    // decimal text.
    const double wanted = QString::fromStdString(*size).trimmed().toDouble(&ok);
    if (!ok)
        return -1;
    const auto &list = sizeOptions();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value.toDouble() == wanted)
            return int(i);
    return -1;
}

QString sizeText(double size)
{
    // A whole size keeps one decimal ("45.0"), as the service has always stored it.
    if (std::floor(size) == size)
        return QString::number(size, 'f', 1);
    // At most ten significant digits and no trailing zeros, so 18.1 gives "18.1".
    return QString::number(size, 'g', 10);
}

QColor swatchColor(const QString &value)
{
    // Has to be caught before the hexadecimal branch, where "none" would fail to parse and give an
    // invalid color.
    if (value == QLatin1String("none"))
        return QColor(Qt::transparent);
    if (value == QLatin1String("#000"))
        return QColor(Qt::black);
    if (value.startsWith(QLatin1String("rgba"))) {
        QString inner = value;
        // "rgba(0,0,0,0.5)" is stripped to "0,0,0,0.5", which splits into the four parts needed.
        inner.remove(QStringLiteral("rgba(")).remove(QLatin1Char(')'));
        const QStringList parts = inner.split(QLatin1Char(','));
        if (parts.size() < 4)
            return {};
        bool ok[4] = {};
        const int r = parts[0].trimmed().toInt(&ok[0]);
        const int g = parts[1].trimmed().toInt(&ok[1]);
        const int b = parts[2].trimmed().toInt(&ok[2]);
        const double a = parts[3].trimmed().toDouble(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]))
            return {};
        // The cast cuts the fraction: 0.5 x 255 = 127.5 becomes 127. QColor is invalid when a
        // channel lies outside 0 to 255.
        return QColor(r, g, b, int(a * 255));
    }
    if (value.size() < 2)
        return {};
    bool ok = false;
    const uint rgb = value.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    // fromRgba takes the top byte as alpha, which the six digits leave at zero. "#00FFFF" parses
    // to 0x0000FFFF and becomes 0xFF00FFFF; without the mask it would be fully transparent.
    return QColor::fromRgba(0xFF000000u | rgb);
}

bool isDubbedKind(const std::optional<std::string> &kind) { return kind == "dubbed" || kind == "dubled"; }

std::string saveQuery(const SettingsData &record, const std::vector<std::pair<std::string, std::string>> &changes)
{
    // All six keys are sent, with an empty text for a missing value; `flag` is not part of the
    // query.
    std::vector<std::pair<std::string, std::string>> query{
        {"quality", record.quality.value_or("")},
        {"subtitle", record.subtitle.value_or("")},
        {"size_subtitle", record.sizeSubtitle.value_or("")},
        {"bg_subtitle", record.bgSubtitle.value_or("")},
        {"color_subtitle", record.colorSubtitle.value_or("")},
        {"type", record.type.value_or("")},
    };
    // A change replaces the value where it stands, so the key order holds. A key outside the six
    // is ignored, and of two changes to one key the later wins.
    for (const auto &[key, value] : changes)
        for (auto &entry : query)
            if (entry.first == key)
                entry.second = value;
    std::string out;
    for (const auto &[key, value] : query) {
        if (!out.empty())
            out += '&';
        // The keys are plain literals and go in as they are. The values need encoding: the "#" of
        // a color would otherwise start a URL fragment.
        out += key + '=' + encodeQueryValue(value);
    }
    return out;
}

} // namespace player_settings

} // namespace kivorel
