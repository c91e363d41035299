/*
 * Requests one page of a chart and reads its "items" list into rows. The reading is all or
 * nothing: a missing list or one bad entry throws, and the exception passes through
 * kivorelChartsData to its caller.
 */
#include "data/repositories/charts/charts_fetch.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"
#include "data/repositories/query_encoding.h"

namespace kivorel::charts {

std::string kivorelChartsPath(const QString &action, int page)
{
    return "chart?action=" + encodeQueryValue(action.toStdString()) + "&page=" + std::to_string(page) + "&per_page=30";
}

std::vector<Items> kivorelChartsFromAnswer(json::MaybeAnswer answer)
{
    // Each test guards the next; operator[] is reached only once the key is known to exist.
    if (!answer || !answer->body.is_object() || !answer->body.contains("items") || !answer->body["items"].is_array())
        throw json::FetchError::expectedList();
    // Checks the list as a whole before any row is built.
    json::checkRows(answer->body["items"], json::Path{});
    std::vector<Items> out;
    out.reserve(answer->body["items"].size());
    for (const auto &element : answer->body["items"]) {
        // Rows already read are discarded with the throw, so no partial page is returned.
        if (!element.is_object())
            throw json::FetchError::expectedMap();
        out.push_back(Items::fromJson(element));
    }
    return out;
}

QCoro::Task<std::vector<Items>> kivorelChartsData(QString action, int page)
{
    auto answer = co_await apiGet(kivorelChartsPath(action, page));
    co_return kivorelChartsFromAnswer(std::move(answer));
}

} // namespace kivorel::charts
