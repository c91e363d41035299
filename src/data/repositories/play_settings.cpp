/*
 * Reads and saves the player settings. The same read path serves two callers with different rules:
 * the account panel's read is strict and reports a bad answer as an error, while the play page's
 * read falls back to the defaults. A save sends its values in the query of a GET and returns the
 * raw answer, which saveOutcomeOf then classifies.
 */
#include "data/repositories/play_settings.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"

#include <QDebug>

namespace kivorel {

SettingsData settingsDataFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer)
        throw json::FetchError::noResponse();
    if (!answer->body.is_object())
        throw json::FetchError::expectedMap();
    return SettingsData::fromJson(answer->body);
}

QCoro::Task<SettingsData> kivorelSettingsDataData()
{
    auto request = apiPost(player_settings::kReadPath, json::Json::object());
    const json::MaybeAnswer answer = co_await std::move(request);
    co_return settingsDataFromAnswer(answer);
}

QCoro::Task<void> SettingsDataNotifier::fetchSettingsData()
{
    // The guard is taken before the await, because the notifier can be dropped while the request
    // runs. The catch block touches no member, so it needs no such test.
    const auto alive = guard();
    try {
        auto fetch = kivorelSettingsDataData();
        SettingsData record = co_await std::move(fetch);
        if (!alive)
            co_return;
        setState(std::move(record));
    } catch (...) {
        qDebug().noquote() << state::errorTextOf(std::current_exception());
    }
}

SettingsData playbackSettingsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        return SettingsData::playbackDefaults();
    const auto flag = answer->body.find("flag");
    // The flag must be a JSON boolean: a number 1 or a text "true" gives the defaults.
    // is_boolean() is tested before get<bool>(), which throws on another kind.
    if (flag == answer->body.end() || !flag->is_boolean() || !flag->get<bool>())
        return SettingsData::playbackDefaults();
    try {
        return SettingsData::fromJson(answer->body);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Player settings refused, using the defaults:" << e.what();
        return SettingsData::playbackDefaults();
    }
}

QCoro::Task<SettingsData> loadPlaybackSettings()
{
    auto request = apiPost(player_settings::kReadPath, json::Json::object());
    const json::MaybeAnswer answer = co_await std::move(request);
    co_return playbackSettingsFromAnswer(answer);
}

// Examples: a list is Unreadable, {"flag": true} is Stored, {"flag": false, "message": "x"} is
// Refused with "x", and {"flag": 1} or an empty object is Malformed.
SaveOutcome saveOutcomeOf(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        return {SaveOutcome::Kind::Unreadable, {}};
    const auto flag = answer->body.find("flag");
    if (flag != answer->body.end() && flag->is_boolean()) {
        if (flag->get<bool>())
            return {SaveOutcome::Kind::Stored, {}};
        // A refusal without a text message is still a refusal; its message is then left empty.
        const auto message = answer->body.find("message");
        return {SaveOutcome::Kind::Refused, message != answer->body.end() && message->is_string()
                                                ? QString::fromStdString(message->get<std::string>())
                                                : QString()};
    }
    return {SaveOutcome::Kind::Malformed, {}};
}

// Both parameters are taken by value so that the coroutine owns them for as long as it runs.
QCoro::Task<json::MaybeAnswer> saveUserPlayerSetting(SettingsData record,
                                                     std::vector<std::pair<std::string, std::string>> changes)
{
    const std::string path = std::string(player_settings::kSavePath) + '?'
                             + player_settings::saveQuery(record, changes);
    auto request = apiGet(path);
    co_return co_await std::move(request);
}

} // namespace kivorel
