/*
 * Collects the ticket list page by page. fetchTickets requests the page its caller names, has the
 * answer checked and read row by row, then adds the rows to both the list model and the state. A
 * short page closes the notifier for further requests, while a failure leaves it open so the same
 * page can be asked for again.
 */
#include "data/repositories/tickets/tickets_provider.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"

#include <QDebug>

#include <stdexcept>

namespace kivorel {

std::string kivorelTicketsPath(qint64 page) { return "Tickets?page=" + std::to_string(page) + "&per_page=10"; }

std::vector<KivorelTicketsModel> ticketsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_array())
        throw json::FetchError::expectedList();
    json::checkRows(answer->body, json::Path{});
    std::vector<KivorelTicketsModel> rows;
    rows.reserve(answer->body.size());
    for (const auto &row : answer->body)
        rows.push_back(KivorelTicketsModel::fromJson(row));
    return rows;
}

QCoro::Task<std::vector<KivorelTicketsModel>> kivorelTicketsData(qint64 page)
{
    auto request = apiGet(kivorelTicketsPath(page));
    const json::MaybeAnswer answer = co_await std::move(request);
    co_return ticketsFromAnswer(answer);
}

QCoro::Task<void> TicketsNotifier::fetchTickets(qint64 page)
{
    if (!m_canFetchMore)
        co_return;
    const auto alive = guard();
    std::vector<KivorelTicketsModel> rows;
    try {
        auto task = kivorelTicketsData(page);
        rows = co_await std::move(task);
    } catch (const std::exception &e) {
        qDebug().noquote() << QString::fromUtf8(e.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << "An unexpected error occurred";
        co_return;
    }
    if (!alive)
        co_return;
    // 7 rows end the fetching, 10 do not; a last page of exactly 10 costs one more request, whose
    // empty list ends it.
    if (rows.size() < kTicketsPerPage)
        m_canFetchMore = false;
    std::vector<KivorelTicketsModel> next = state();
    // The state's copy is made first, because the model takes the rows over on the next line.
    next.insert(next.end(), rows.begin(), rows.end());
    m_model.append(std::move(rows));
    setState(std::move(next));
}

} // namespace kivorel
