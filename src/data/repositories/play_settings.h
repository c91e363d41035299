#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/settings_data.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kivorel {

// POST "get_user_player_setting" with an empty body. No answer or a body that is not
// an object fails; the strict reader's errors and the HTTP core's exceptions pass.
QCoro::Task<SettingsData> kivorelSettingsDataData();
SettingsData settingsDataFromAnswer(const json::MaybeAnswer &answer);

// The stored preferences of the account panel; starts with no value in any field.
class SettingsDataNotifier : public state::StateNotifier<SettingsData> {
public:
    explicit SettingsDataNotifier(QString key)
        : state::StateNotifier<SettingsData>(SettingsData{}), m_key(std::move(key))
    {
    }
    // Replaces the state with the service's preferences; a failure is printed and keeps it.
    QCoro::Task<void> fetchSettingsData();

private:
    QString m_key;
};

// Keep-alive for the run; the account panel uses the key "1".
inline const state::NotifierFamily<SettingsDataNotifier, QString> settingsDataProvider{
    {.name = "settingsDataProvider"}};

// The play page's read before it opens a video: a reply that is an object with "flag"
// true is read; any other reply, and one the strict reader refuses, gives the defaults
// (a refused reply would otherwise leave the page loading for ever). The HTTP core's
// exceptions pass.
QCoro::Task<SettingsData> loadPlaybackSettings();
SettingsData playbackSettingsFromAnswer(const json::MaybeAnswer &answer);

// What a save's reply means for the account panel.
struct SaveOutcome {
    enum class Kind { Stored, Refused, Unreadable, Malformed };
    Kind kind = Kind::Unreadable;
    QString message; // the service's "message" of a refusal (may be empty)
};
SaveOutcome saveOutcomeOf(const json::MaybeAnswer &answer);

// GET "save_user_player_setting" with the six values of the record, the changes laid over.
QCoro::Task<json::MaybeAnswer> saveUserPlayerSetting(SettingsData record,
                                                     std::vector<std::pair<std::string, std::string>> changes);

} // namespace kivorel
