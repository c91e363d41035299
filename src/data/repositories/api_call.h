#pragma once

#include "core/json/api_answer.h"
#include "core/json/json_reader.h"
#include "core/net/api_base_core.h"

#include <QVariant>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace kivorel {

// The HTTP core's answer as the fetches read it: the status and the decoded body; a
// body that is not JSON becomes a JSON string of its text. No response stays nothing.
json::MaybeAnswer toAnswer(std::optional<ApiResponse> response);

// One call through a new ApiBaseCore (the core adds the session and raises its
// exceptions). `path` is relative and carries its own, already encoded, query.
QCoro::Task<json::MaybeAnswer> apiGet(std::string path);
QCoro::Task<json::MaybeAnswer> apiPost(std::string path, json::Json body);
// The same with the body's keys sent in the order given.
QCoro::Task<json::MaybeAnswer> apiPostOrdered(std::string path, nlohmann::ordered_json body);

// A JSON value as QML reads it: objects become maps, arrays lists, null nothing.
QVariant jsonToQml(const json::Json &value);

} // namespace kivorel
