#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_transactions_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/dashboard/transactions_provider.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::account {

// The time and the date of a payment's "date": the text before its first " - " and
// after its last; a date without " - " is both.
struct DateParts {
    QString time;
    QString date;
    friend bool operator==(const DateParts &, const DateParts &) = default;
};
DateParts splitPaymentDate(const QString &date);

// The chip colour of a "status_color": green, yellow (accent orange) or red for any other.
QColor paymentStatusColor(const QString &statusColor);

// One row of the history table.
struct TransactionRow {
    Q_GADGET
    Q_PROPERTY(int number MEMBER number)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString statusText MEMBER statusText)
    Q_PROPERTY(QColor statusColor MEMBER statusColor)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString date MEMBER date)
public:
    int number = 0; // position on the page, from 1
    QString amount;
    QString code;
    QString statusText;
    QColor statusColor;
    QString time;
    QString date;
    friend bool operator==(const TransactionRow &, const TransactionRow &) = default;
};

// The rows of the page shown.
using TransactionsModel = RecordListModel<TransactionRow>;

// The purchase history, one page at a time with the number paginator. The page keeps its
// own page number: it sets the bar's shared number when it loads and when it is back on top.
class TransactionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    explicit TransactionsController(QObject *parent = nullptr);
    ~TransactionsController() override;

    bool isLoading() const { return m_isLoading; }
    bool empty() const { return m_rows.count() == 0; }
    int totalPages() const { return m_totalPages; }
    int page() const { return m_page; }
    TransactionsModel *rows() { return &m_rows; }

    // The page's first load (its own timer): page 1.
    Q_INVOKABLE void open();
    // The page bar's choice (the bar has stored it already).
    Q_INVOKABLE void pageChosen(int page);
    // The page is on top again: the bar shows this page's number.
    Q_INVOKABLE void shownAgain();

    // Loads the page kept (page 1 with the flag); awaitable for tests.
    QCoro::Task<void> onReturnFromSearchOptions(bool toFirstPage);

signals:
    void changed();

private:
    bool m_isLoading = true;
    int m_page = 1;
    int m_totalPages = 0;
    quint64 m_generation = 0;
    TransactionsModel m_rows;
};

} // namespace kivorel::account
