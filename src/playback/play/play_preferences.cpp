/*
 * Converts the player preferences between three shapes: the page's optional QString values with
 * the captions' look, the SettingsData record with its std::string fields, and the QVariantMap of
 * the settings panel. An absent value stays absent on the way into a record and out to the look;
 * panelValues() fills gaps with defaults, and kindOf() gives a missing kind a name to compare.
 */
#include "playback/play/play_preferences.h"

namespace kivorel {

namespace {
std::optional<std::string> stdText(const std::optional<QString> &text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}
} // namespace

std::optional<QString> qText(const std::optional<std::string> &text)
{
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

SettingsData preferencesRecord(const std::optional<QString> &qualityCode, const std::optional<QString> &type,
                               std::optional<bool> flag, const PlayCaptions::Look &look)
{
    SettingsData r;
    r.sizeSubtitle = stdText(look.size);
    r.colorSubtitle = stdText(look.color);
    r.bgSubtitle = stdText(look.background);
    r.subtitle = stdText(look.subtitle);
    r.flag = flag;
    r.type = stdText(type);
    r.quality = stdText(qualityCode);
    return r;
}

PlayCaptions::Look lookOf(const SettingsData &record)
{
    // Filled by position: size, color, background, subtitle. All four have the same type, so a
    // swapped pair would still compile.
    return {qText(record.sizeSubtitle), qText(record.colorSubtitle), qText(record.bgSubtitle), qText(record.subtitle)};
}

QVariantMap panelValues(const SettingsData &record, const QStringList &qualities)
{
    // The fallback stands in for a missing value only; an empty string is passed on as it is.
    const auto text = [](const std::optional<std::string> &value, const char *fallback) {
        return QString::fromStdString(value.value_or(fallback));
    };
    return {{QStringLiteral("sizeSubtitle"), text(record.sizeSubtitle, SettingsData::kDefaultSize)},
            {QStringLiteral("qualities"), qualities},
            {QStringLiteral("subtitle"), text(record.subtitle, SettingsData::kDefaultSubtitle)},
            {QStringLiteral("colorSubtitle"), text(record.colorSubtitle, SettingsData::kDefaultColor)},
            {QStringLiteral("bgSubtitle"), text(record.bgSubtitle, SettingsData::kDefaultBackground)},
            {QStringLiteral("type"), text(record.type, SettingsData::kDefaultType)},
            {QStringLiteral("quality"), text(record.quality, SettingsData::kDefaultQuality)}};
}

SettingsData settingsFromPanel(const QVariantMap &map)
{
    const auto field = [&map](const char *key) -> std::optional<std::string> {
        const QVariant v = map.value(QLatin1String(key));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        // Other types become text too: a number 18 is stored as "18".
        return v.toString().toStdString();
    };
    SettingsData r;
    r.sizeSubtitle = field("sizeSubtitle");
    r.colorSubtitle = field("colorSubtitle");
    r.bgSubtitle = field("bgSubtitle");
    r.subtitle = field("subtitle");
    r.type = field("type");
    r.quality = field("quality");
    // panelValues() sends no flag, so it stays none unless the panel adds one.
    if (const QVariant f = map.value(QStringLiteral("flag")); f.isValid() && !f.isNull())
        r.flag = f.toBool();
    return r;
}

QString kindOf(const std::optional<QString> &type)
{
    // " Dubbed " and "dubbed" compare equal; an empty kind stays empty and does not become
    // "persian".
    return type ? type->trimmed().toLower() : QStringLiteral("persian");
}

} // namespace kivorel
