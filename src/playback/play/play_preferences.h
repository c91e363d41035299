#pragma once

#include "data/models/settings_data.h"
#include "playback/play/play_captions.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <string>

namespace kivorel {

// The player preferences between the play page, the service's record and the settings
// panel: the media choice (quality code and kind) and the captions' look.

SettingsData preferencesRecord(const std::optional<QString> &qualityCode, const std::optional<QString> &type,
                               std::optional<bool> flag, const PlayCaptions::Look &look);
PlayCaptions::Look lookOf(const SettingsData &record);
// What the settings panel opens with: the record's values, the service's defaults for
// none, and the qualities of the media.
QVariantMap panelValues(const SettingsData &record, const QStringList &qualities);
// The panel's closing record ({sizeSubtitle, colorSubtitle, ...}); absent or null keys
// give none.
SettingsData settingsFromPanel(const QVariantMap &map);
// The kind a reopening compares: trimmed lower case, "persian" for none.
QString kindOf(const std::optional<QString> &type);
std::optional<QString> qText(const std::optional<std::string> &text);

} // namespace kivorel
