#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_transactions_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/dashboard/transactions_fetch.h"

#include <QVariant>
#include <qcoro/qcorotask.h>

namespace kivorel {

// GET "getUserTransactions?page=<n>&per_page=20". A missing or non-object answer gives
// an empty page with total 0; a mistyped page fails, as do the HTTP core's exceptions.
QCoro::Task<KivorelTransactionsModel> kivorelTransactionsData(qint64 page);

// The payment history the transactions page shows: the rows of the page asked for and
// the service's total page count.
class TransactionNotifier : public state::StateNotifier<KivorelTransactionsModel> {
public:
    std::int64_t lastPage() const { return m_history.lastPage(); }
    bool canFetchMore() const { return m_history.canFetchMore(); }

    // Never throws: prints "Cannot fetch more data." when there is nothing to fetch and
    // "Error fetching data: " with the error on a failure, keeping the state.
    QCoro::Task<void> fetchData(qint64 page);

    // The rows of the page shown, for a list view; a new page takes the place of the old.
    RecordListModel<PaymentResult> &model() { return m_model; }

private:
    TransactionsState m_history;
    RecordListModel<PaymentResult> m_model;
};

// {totalpage, results: [{amount, statusText, statusColor, code, date}]}
QVariant transactionsToQml(const KivorelTransactionsModel &page);

// Not keyed, kept for the run; the page invalidates it before every load:
//     auto &c = ProviderContainer::instance();
//     c.invalidate(transactionsProvider);
//     co_await c.read(transactionsProvider)->fetchData(page);
inline const state::NotifierProvider<TransactionNotifier>
    transactionsProvider{{.name = "transactionsProvider"}, [] { return std::make_shared<TransactionNotifier>(); }};

} // namespace kivorel
