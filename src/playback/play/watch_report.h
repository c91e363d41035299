#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

namespace kivorel {

// The body of one "firstsaveplay" report. Positions are whole seconds, truncated;
// a series adds "season" as the page's text and "part" as a number, both from 0.
// The keys go in this order, as the service reads them.
struct WatchPlace {
    QString postID;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    std::optional<QString> season; // series only
    std::optional<int> part; // series only
};
nlohmann::ordered_json watchReportBody(const WatchPlace &place);

// What the page reads of the reply: stored only for "success" the number 1; the
// periodic report goes on only for "keep_alive" true.
struct WatchReply {
    bool stored = false;
    bool keepAlive = false;
};
WatchReply readWatchReply(const nlohmann::json &body);

// The period of the report: the global interval, 600 s when it is 0 or less.
std::chrono::seconds reportInterval(int globalSeconds);

} // namespace kivorel
