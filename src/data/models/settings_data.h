#pragma once

#include "core/json/record.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Reading order, which is also the order toJson writes.
#define KIVOREL_SETTINGS_DATA_FIELDS(F, C)                                                                             \
    F(std::optional<std::string>, QString, sizeSubtitle, "size_subtitle", opt)                                         \
    F(std::optional<std::string>, QString, colorSubtitle, "color_subtitle", opt)                                       \
    F(std::optional<std::string>, QString, bgSubtitle, "bg_subtitle", opt)                                             \
    F(std::optional<std::string>, QString, subtitle, "subtitle", opt)                                                  \
    F(std::optional<bool>, QVariant, flag, "flag", opt)                                                                \
    F(std::optional<std::string>, QString, type, "type", opt)                                                          \
    F(std::optional<std::string>, QString, quality, "quality", opt)

namespace kivorel {

// The player preferences the service keeps per account. A record made without
// arguments has no value at all (the notifier's first state); fromJson gives the
// service's defaults for absent or null texts and refuses a value of another type.
struct SettingsData {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_SETTINGS_DATA_FIELDS)

public:
    static constexpr const char *kDefaultSize = "28.96";
    static constexpr const char *kDefaultColor = "#fff";
    static constexpr const char *kDefaultBackground = "none";
    static constexpr const char *kDefaultSubtitle = "persian";
    static constexpr const char *kDefaultQuality = "2";
    static constexpr const char *kDefaultType = "subtitle";

    static SettingsData fromJson(const json::Json &j);
    json::Json toJson() const;
    // What the play page uses when the service has nothing to give: every default, flag true.
    static SettingsData playbackDefaults();

    friend bool operator==(const SettingsData &, const SettingsData &) = default;
};

// One option of the settings views: the label shown and the value stored.
struct SubtitleSizes {
    QString name;
    QString value;
};

namespace player_settings {

const std::vector<SubtitleSizes> &captionsOptions();
const std::vector<SubtitleSizes> &sizeOptions();
const std::vector<SubtitleSizes> &colorOptions();
const std::vector<SubtitleSizes> &backgroundOptions();
// The account panel's kinds ("dubbed"); the in-player panel stores "dubled".
const std::vector<SubtitleSizes> &accountKindOptions();
// "480", "720", "1080".
const QStringList &qualityHeights();

// Quality code "0" 1080, "1" 720, "2" 480; another code has no height.
std::optional<QString> heightOfCode(const std::optional<std::string> &code);
// "1080" "0", "720" "1", anything else "2".
QString codeOfHeight(const QString &height);
// The index in the size list whose decimal equals the text read as a decimal; -1 for none.
int sizeIndexOf(const std::optional<std::string> &size);
// The stored text of a size: "10.86", "18.1", "28.96", "45.0", "65.0".
QString sizeText(double size);
// The swatch fill of a background value: "none" clear, "rgba(r,g,b,a)" with alpha
// a x 255 cut, "#000" black, any other "#rrggbb" opaque. Invalid for a text that is none.
QColor swatchColor(const QString &value);
// "dubbed" and "dubled" are both the dubbed kind.
bool isDubbedKind(const std::optional<std::string> &kind);

// The query of "save_user_player_setting": the six keys in their fixed order from the
// record, the changed ones laid over in place, each value percent-encoded.
std::string saveQuery(const SettingsData &record, const std::vector<std::pair<std::string, std::string>> &changes);
inline constexpr const char *kSavePath = "save_user_player_setting";
inline constexpr const char *kReadPath = "get_user_player_setting";

} // namespace player_settings

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::SettingsData, KIVOREL_SETTINGS_DATA_FIELDS)
Q_DECLARE_METATYPE(kivorel::SettingsData)
