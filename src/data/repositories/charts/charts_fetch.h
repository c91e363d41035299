#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_charts_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace kivorel::charts {

// "chart?action=<a>&page=<p>&per_page=30"; the action is percent-encoded.
std::string kivorelChartsPath(const QString &action, int page);
// The answer's "items"; throws "Expected a list" without one, or the reader's error.
std::vector<Items> kivorelChartsFromAnswer(json::MaybeAnswer answer);
QCoro::Task<std::vector<Items>> kivorelChartsData(QString action, int page);

} // namespace kivorel::charts
