#include "repositories/watchlist/watchlists_notifier.h"

#include "json/fetch_error.h"
#include "repositories/api_call.h"

#include <QDebug>

namespace kivorel {

std::string kivorelWatchListPath(int page, const QString &path)
{
    return path.toStdString() + "?page=" + std::to_string(page) + "&per_page=18&action=lists";
}

watchlists::KivorelWatchlistsModel kivorelWatchListFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer)
        throw json::FetchError::expectedListAndTotal();
    const json::Json &body = answer->body;
    if (!body.is_object())
        json::failKind(json::Path{}, json::Kind::Object, body);
    const auto results = body.find("results");
    if (results == body.end() || !results->is_array())
        throw json::FetchError::expectedListAndTotal();
    watchlists::KivorelWatchlistsModel page;
    page.results.reserve(results->size());
    const json::Path root;
    std::size_t i = 0;
    for (const auto &element : *results) {
        if (!element.is_object())
            json::failKind(json::Path{&root, "results", i}, json::Kind::Object, element);
        page.results.push_back(watchlists::Results::fromJson(element));
        ++i;
    }
    const auto total = body.find("totalpage");
    if (total != body.end() && !total->is_null()) {
        if (!total->is_number_integer())
            json::failKind(json::Path{&root, "totalpage"}, json::Kind::Whole, *total);
        page.totalpage = total->get<int>();
    }
    return page;
}

QCoro::Task<watchlists::KivorelWatchlistsModel> kivorelWatchListData(int page, QString path)
{
    const auto answer = co_await apiGet(kivorelWatchListPath(page, path));
    co_return kivorelWatchListFromAnswer(answer);
}

QCoro::Task<void> WatchlistNotifier::fetchData(QString path, int page)
{
    const auto alive = guard();
    m_lastPage = page;
    watchlists::KivorelWatchlistsModel answer;
    try {
        auto fetch = kivorelWatchListData(page, path);
        answer = co_await std::move(fetch);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << "Error fetching data: unknown error";
        co_return;
    }
    if (!alive)
        co_return;
    auto results = state().results;
    results.insert(results.end(), answer.results.begin(), answer.results.end());
    m_model.append(answer.results);
    setState(state().copyWith(std::move(results), answer.totalpage));
}

} // namespace kivorel
