#pragma once

#include "account/dashboard/countdown.h"
#include "core/state/provider.h"
#include "data/models/kivorel_user_detail_model.h"
#include "data/repositories/tickets/tickets_provider.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kivorel::account {

// The dashboard home: the user's record (GET "user") with the e-mail banner, the
// subscription card and the counts, the first page of tickets, the e-mail confirmation
// and sign-out. The page asks it what to show and forwards its buttons.
class DashboardController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY recordChanged)
    Q_PROPERTY(bool showBanner READ showBanner NOTIFY recordChanged)
    Q_PROPERTY(bool subscriptionActive READ subscriptionActive NOTIFY recordChanged)
    Q_PROPERTY(double percentage READ percentage NOTIFY recordChanged)
    Q_PROPERTY(QString percentageLabel READ percentageLabel NOTIFY recordChanged)
    Q_PROPERTY(QString expiryDate READ expiryDate NOTIFY recordChanged)
    Q_PROPERTY(QString requestsCount READ requestsCount NOTIFY recordChanged)
    Q_PROPERTY(QString watchlistCount READ watchlistCount NOTIFY recordChanged)
    Q_PROPERTY(QString transactionsCount READ transactionsCount NOTIFY recordChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY recordChanged)
    Q_PROPERTY(Countdown *countdown READ countdown CONSTANT)
    Q_PROPERTY(QAbstractItemModel *tickets READ tickets NOTIFY ticketsChanged)
    Q_PROPERTY(bool ticketsEmpty READ ticketsEmpty NOTIFY ticketsChanged)
    Q_PROPERTY(bool sheetShown READ sheetShown WRITE setSheetShown NOTIFY sheetShownChanged)
    Q_PROPERTY(bool hasInstagram READ hasInstagram CONSTANT)
    Q_PROPERTY(bool hasTelegram READ hasTelegram CONSTANT)

public:
    enum class Status { Loading, Failed, Ready };
    Q_ENUM(Status)

    static QString sendFailedText() { return QStringLiteral("خطا در ارسال ایمیل. مجدد امتحان نمایید"); }
    static QString verifyFailedText() { return QStringLiteral("خطا در تایید ایمیل. مجدد امتحان نمایید"); }
    static QString verifiedText() { return QStringLiteral("ایمیل با موفقیت تایید شد"); }
    static constexpr int kCodeLength = 6;

    explicit DashboardController(QObject *parent = nullptr);
    ~DashboardController() override;

    Status status() const;
    bool showBanner() const;
    bool subscriptionActive() const;
    double percentage() const;
    QString percentageLabel() const;
    QString expiryDate() const;
    QString requestsCount() const;
    QString watchlistCount() const;
    QString transactionsCount() const;
    QString userId() const;
    Countdown *countdown() { return &m_countdown; }
    QAbstractItemModel *tickets() const;
    bool ticketsEmpty() const;
    bool sheetShown() const { return m_sheetShown; }
    void setSheetShown(bool shown);
    bool hasInstagram() const { return !m_instagram.isEmpty(); }
    bool hasTelegram() const { return !m_telegram.isEmpty(); }

    // The page's first load: the record afresh and the first tickets. Made by a page, the
    // controller opens itself before the page's other items are created, so the tickets
    // are on their way meanwhile and the page's first frame can already show them.
    Q_INVOKABLE void open();

    void classBegin() override { open(); }
    void componentComplete() override { }

    // Buttons.
    Q_INVOKABLE void confirmEmail();
    Q_INVOKABLE void submitCode(const QString &code);
    Q_INVOKABLE void openRequests();
    Q_INVOKABLE void openPublicLists();
    Q_INVOKABLE void openTransactions();
    Q_INVOKABLE void openNewTicket();
    Q_INVOKABLE void openTicket(const QString &ticketId);
    Q_INVOKABLE void openInstagram();
    Q_INVOKABLE void openTelegram();
    Q_INVOKABLE void logout();

    // The steps, awaitable for tests.
    QCoro::Task<void> sendConfirmationEmail(QString userId);
    QCoro::Task<void> verifyConfirmationCode(QString userId, QString code);
    QCoro::Task<void> loadInitialTickets();
    QCoro::Task<void> handleLogout();

    // The record shown, if any.
    const KivorelUserDetailModel *record() const { return m_record ? &*m_record : nullptr; }

signals:
    void recordChanged();
    void ticketsChanged();
    void sheetShownChanged();
    // Opens a new code sheet.
    void openSheet();
    void closeSheet();

private:
    void watchRecord();
    void onRecord();
    void push(const QString &route, const QVariantMap &arguments = {});

    state::Watch<state::AsyncValue<KivorelUserDetailModel>> m_recordWatch;
    state::Watch<std::shared_ptr<TicketsNotifier>> m_ticketsWatch;
    std::optional<KivorelUserDetailModel> m_record;
    bool m_failed = false;
    // A record cached at the opening, shown at once, is fetched afresh after the tickets.
    bool m_refreshRecord = false;
    bool m_opened = false;
    bool m_sheetShown = false;
    bool m_loggingOut = false;
    Countdown m_countdown;
    QString m_instagram;
    QString m_telegram;
};

// The user id of the preference "userID" as the user-detail cache keys it: its JSON
// text ("42"), "null" when absent.
QString storedUserIdKey();

} // namespace kivorel::account
