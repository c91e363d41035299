#pragma once

#include "account/tickets/tickets_providers.h"
#include "data/models/kivorel_tickets_model.h"
#include "data/repositories/tickets/tickets_provider.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kivorel::account {

// The support desk: the user's tickets page by page beside the selected ticket's
// conversation. Pages are asked for one at a time and in order; only the answer for the
// ticket selected last clears the chat side's loading overlay.
class TicketsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString initialTicketID READ initialTicketID WRITE setInitialTicketID NOTIFY initialTicketIDChanged)
    Q_PROPERTY(QAbstractItemModel *tickets READ tickets NOTIFY ticketsChanged)
    Q_PROPERTY(int count READ count NOTIFY ticketsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY ticketsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged)
    Q_PROPERTY(bool chatLoading READ chatLoading NOTIFY chatLoadingChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedDepartName READ selectedDepartName NOTIFY selectionChanged)
    Q_PROPERTY(bool selectedDepartKnown READ selectedDepartKnown NOTIFY selectionChanged)
    Q_PROPERTY(bool canSendMessage READ canSendMessage NOTIFY selectionChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)
    Q_PROPERTY(QString userID READ userID NOTIFY userChanged)

public:
    static constexpr double kClosedStatus = 4;
    static constexpr double kNearEndPx = 100;

    explicit TicketsController(QObject *parent = nullptr);
    ~TicketsController() override;

    QString initialTicketID() const { return m_initialTicketID; }
    void setInitialTicketID(const QString &id);

    QAbstractItemModel *tickets() const;
    int count() const;
    bool empty() const { return count() == 0; }
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    bool chatLoading() const;
    bool hasSelection() const { return selected().has_value(); }
    QString selectedId() const;
    QString selectedDepartName() const;
    bool selectedDepartKnown() const;
    bool canSendMessage() const;
    bool hasUser() const { return m_userID.has_value(); }
    QString userID() const { return m_userID ? QString::number(*m_userID) : QString(); }
    qint64 currentPage() const { return m_currentPage; }

    // The page's first load (its own timer): the stored user, then page 1 afresh and
    // the conversation of the ticket to show, read again.
    Q_INVOKABLE void open();
    // A tap on a row.
    Q_INVOKABLE void select(const QString &ticketId);
    // The list's end-of-list trigger: `remaining` pixels are left to scroll.
    Q_INVOKABLE void nearEnd(double remaining);
    Q_INVOKABLE static QColor statusColor(const QString &statusCode);

    // The steps, awaitable for tests.
    QCoro::Task<void> loadInitialTickets();
    QCoro::Task<void> selectTicket(QString ticketId);
    QCoro::Task<void> loadMoreTickets();

    static bool canAnswer(const KivorelTicketsModel &ticket);

signals:
    void initialTicketIDChanged();
    void ticketsChanged();
    void loadingChanged();
    void loadingMoreChanged();
    void chatLoadingChanged();
    void selectionChanged();
    void userChanged();

private:
    std::optional<KivorelTicketsModel> selected() const;
    std::shared_ptr<TicketsNotifier> notifier() const;
    std::shared_ptr<MessagesNotifier> messages() const;
    void loadUserID();
    void watchTickets();
    void syncTickets();
    void setLoading(bool loading);
    void setLoadingMore(bool loadingMore);
    void setChatLoading(bool loading);
    // Selects `row` and reads its conversation; only the newest selection clears the overlay.
    QCoro::Task<void> showConversation(KivorelTicketsModel row, bool readAgain);

    QString m_initialTicketID;
    std::optional<qint64> m_userID;
    bool m_opened = false;
    bool m_loading = false;
    bool m_loadingMore = false;
    qint64 m_currentPage = 1;
    quint64 m_selection = 0;
    state::Watch<std::shared_ptr<TicketsNotifier>> m_ticketsWatch;
    std::shared_ptr<TicketsNotifier> m_shown;
    state::Watch<std::shared_ptr<state::ValueNotifier<std::optional<KivorelTicketsModel>>>> m_selectedWatch;
    state::Watch<std::shared_ptr<state::ValueNotifier<bool>>> m_chatLoadingWatch;
};

} // namespace kivorel::account
