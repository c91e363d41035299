#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_transactions_model.h"
#include "data/repositories/fetch_ticket.h"

#include <cstdint>
#include <string>

namespace kivorel {

inline constexpr std::size_t kTransactionsPerPage = 20;
// The holder's console lines.
inline constexpr const char *kCannotFetchMore = "Cannot fetch more data.";
inline constexpr const char *kFetchErrorPrefix = "Error fetching data: ";

// "getUserTransactions?page=<n>&per_page=20".
std::string kivorelTransactionsPath(std::int64_t page);

// One page; no answer or a body that is not an object gives an empty page with total 0;
// the reader's errors pass.
KivorelTransactionsModel kivorelTransactionsFromAnswer(const json::MaybeAnswer &answer);

// The payment history holder's state: the rows of the page last fetched.
class TransactionsState {
public:
    const KivorelTransactionsModel &model() const { return m_model; }
    std::int64_t lastPage() const { return m_lastPage; }
    bool canFetchMore() const { return m_canFetchMore; }

    // Whether fetchData(page) makes a request ("Cannot fetch more data." otherwise).
    bool shouldFetch(std::int64_t page) const { return page != m_lastPage || m_canFetchMore; }

    FetchTicket::Id begin() { return m_tickets.begin(); }
    // Applies a fetched page unless a later fetch superseded it; returns whether it did.
    bool apply(FetchTicket::Id ticket, std::int64_t page, KivorelTransactionsModel fetched);
    // A failed fetch leaves everything as it was; it only stops being current.

private:
    KivorelTransactionsModel m_model;
    std::int64_t m_lastPage = 1;
    bool m_canFetchMore = true;
    FetchTicket m_tickets;
};

} // namespace kivorel
