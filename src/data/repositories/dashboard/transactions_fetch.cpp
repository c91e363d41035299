/*
 * Builds the path of a payment history page, reads its answer and merges the page into the state.
 * Each fetch takes a ticket before it waits, and apply checks it before changing anything.
 */
#include "data/repositories/dashboard/transactions_fetch.h"

namespace kivorel {

std::string kivorelTransactionsPath(std::int64_t page)
{
    return "getUserTransactions?page=" + std::to_string(page) + "&per_page=20";
}

KivorelTransactionsModel kivorelTransactionsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_object())
        return {};
    return KivorelTransactionsModel::fromJson(answer->body);
}

bool TransactionsState::apply(FetchTicket::Id ticket, std::int64_t page, KivorelTransactionsModel fetched)
{
    if (!m_tickets.isCurrent(ticket))
        return false;
    // A full page of 20 means there may be more. With exactly 40 rows in all, page 2 still leaves
    // this true.
    m_canFetchMore = fetched.results.size() >= kTransactionsPerPage;
    m_lastPage = page;
    // Page 1 starts the rows over and other pages add to them: 20 rows, then 7 from page 2, make
    // 27.
    if (page == 1) {
        m_model = std::move(fetched);
    } else {
        m_model.totalpage = fetched.totalpage;
        m_model.results.insert(m_model.results.end(), std::make_move_iterator(fetched.results.begin()),
                               std::make_move_iterator(fetched.results.end()));
    }
    return true;
}

} // namespace kivorel
