/*
 * Builds the JSON body of a watch report, reads the service's reply and picks the time between
 * reports.
 */
#include "playback/play/watch_report.h"

namespace kivorel {

nlohmann::ordered_json watchReportBody(const WatchPlace &place)
{
    // Whole seconds as text, rounded down: 61999 ms gives "61", and a negative value gives "0".
    nlohmann::ordered_json body = {{"post_id", place.postID.toStdString()},
                                   {"current_time", std::to_string(std::max<qint64>(0, place.positionMs) / 1000)},
                                   {"duration", std::to_string(std::max<qint64>(0, place.durationMs) / 1000)}};
    if (place.season)
        body["season"] = place.season->toStdString();
    if (place.part)
        body["part"] = *place.part;
    return body;
}

WatchReply readWatchReply(const nlohmann::json &body)
{
    WatchReply reply;
    if (!body.is_object())
        return reply;
    const auto success = body.find("success");
    // Only a number equal to 1 counts, as 1 or 1.0; true or the text "1" leaves stored at its
    // default.
    if (success != body.end() && success->is_number() && !success->is_boolean())
        reply.stored = success->is_number_float() ? success->get<double>() == 1.0 : success->get<long long>() == 1;
    const auto keep = body.find("keep_alive");
    reply.keepAlive = keep != body.end() && keep->is_boolean() && keep->get<bool>();
    return reply;
}

std::chrono::seconds reportInterval(int globalSeconds)
{
    // Zero or a negative setting gives 600 seconds.
    return std::chrono::seconds(globalSeconds > 0 ? globalSeconds : 600);
}

} // namespace kivorel
