/*
 * Loads payment history pages and publishes them twice, as the notifier's state and as rows for a
 * list view. fetchData asks the history whether a request is due, takes a ticket, waits, and lets
 * the history accept or reject the page; only an accepted page changes what is shown.
 */
#include "data/repositories/dashboard/transactions_provider.h"

#include "data/repositories/api_call.h"

#include <QDebug>
#include <QVariantMap>

namespace kivorel {

QCoro::Task<KivorelTransactionsModel> kivorelTransactionsData(qint64 page)
{
    const auto answer = co_await apiGet(kivorelTransactionsPath(page));
    co_return kivorelTransactionsFromAnswer(answer);
}

QCoro::Task<void> TransactionNotifier::fetchData(qint64 page)
{
    // After a short page 3, asking for page 3 again makes no request, but asking for page 2 does.
    if (!m_history.shouldFetch(page)) {
        qDebug().noquote() << kCannotFetchMore;
        co_return;
    }
    const auto alive = guard();
    const auto ticket = m_history.begin();
    KivorelTransactionsModel fetched;
    try {
        fetched = co_await kivorelTransactionsData(page);
    } catch (const std::exception &e) {
        qDebug().noquote() << kFetchErrorPrefix + QString::fromUtf8(e.what());
        co_return;
    } catch (...) {
        qDebug().noquote() << kFetchErrorPrefix + QStringLiteral("An unexpected error occurred");
        co_return;
    }
    // The guard is tested first because m_history belongs to the notifier, which may be gone after
    // the wait.
    if (!alive || !m_history.apply(ticket, page, std::move(fetched)))
        co_return;
    // The history already holds the merged rows, so the list is refilled from it; appending
    // without clearing would show the earlier rows twice.
    m_model.clear();
    m_model.append(m_history.model().results);
    setState(m_history.model());
}

QVariant transactionsToQml(const KivorelTransactionsModel &page)
{
    QVariantList rows;
    rows.reserve(qsizetype(page.results.size()));
    for (const auto &r : page.results)
        rows.push_back(record::toMap(r));
    return QVariantMap{{QStringLiteral("totalpage"), qlonglong(page.totalpage)}, {QStringLiteral("results"), rows}};
}

} // namespace kivorel
