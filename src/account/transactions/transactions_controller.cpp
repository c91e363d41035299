#include "account/transactions/transactions_controller.h"

#include "core/util/spawn.h"
#include "data/models/record_list_assign.h"
#include "data/paging/paginator.h"

#include <QPointer>

#include <algorithm>

namespace kivorel::account {

namespace {
state::ProviderContainer &container() { return state::ProviderContainer::instance(); }
} // namespace

DateParts splitPaymentDate(const QString &date)
{
    static const QString separator = QStringLiteral(" - ");
    const qsizetype first = date.indexOf(separator);
    if (first < 0)
        return {date, date};
    const qsizetype last = date.lastIndexOf(separator);
    return {date.left(first), date.mid(last + separator.size())};
}

QColor paymentStatusColor(const QString &statusColor)
{
    if (statusColor == QLatin1String("green"))
        return QColor::fromRgba(0xFF25AC2C);
    if (statusColor == QLatin1String("yellow"))
        return QColor::fromRgba(0xFFE98308);
    return QColor::fromRgba(0xFFE7232B);
}

TransactionsController::TransactionsController(QObject *parent) : QObject(parent) { }

TransactionsController::~TransactionsController() = default;

void TransactionsController::open() { spawn(onReturnFromSearchOptions(true), QStringLiteral("transactions")); }

void TransactionsController::pageChosen(int page)
{
    // The bar has stored it; storing it again would redraw the bar before the request.
    if (const auto current = container().read(currentPageProvider); current->state() != page)
        current->set(page);
    spawn(onReturnFromSearchOptions(false), QStringLiteral("transactions"));
}

void TransactionsController::shownAgain() { container().read(currentPageProvider)->set(m_page); }

QCoro::Task<void> TransactionsController::onReturnFromSearchOptions(bool toFirstPage)
{
    QPointer<TransactionsController> self(this);
    auto &c = container();
    if (toFirstPage)
        c.read(currentPageProvider)->set(1);
    m_page = std::max(1, c.read(currentPageProvider)->state());
    const quint64 generation = ++m_generation;
    c.invalidate(transactionsProvider);
    // Held here: the notifier lives on while its page loads, whatever happens to the page.
    const std::shared_ptr<TransactionNotifier> notifier = c.read(transactionsProvider);
    // The request is on its way before the view is told of the load: the page's layout
    // for it is done while the service answers.
    auto fetch = notifier->fetchData(m_page);
    m_isLoading = true;
    emit changed();
    co_await std::move(fetch);
    if (!self || generation != self->m_generation)
        co_return; // a newer load owns the view
    const KivorelTransactionsModel &shown = notifier->state();
    std::vector<TransactionRow> rows;
    rows.reserve(shown.results.size());
    int number = 0;
    for (const PaymentResult &r : shown.results) {
        const DateParts parts = splitPaymentDate(QString::fromStdString(r.date));
        rows.push_back({++number, QString::fromStdString(r.amount), QString::fromStdString(r.code),
                        QString::fromStdString(r.statusText), paymentStatusColor(QString::fromStdString(r.statusColor)),
                        parts.time, parts.date});
    }
    // Changed in place: the table keeps its row delegates, so the new page is drawn in the
    // next frame instead of after one more layout pass that makes them again.
    assignRows(m_rows, std::move(rows));
    m_totalPages = int(shown.totalpage);
    m_isLoading = false;
    emit changed();
}

} // namespace kivorel::account
