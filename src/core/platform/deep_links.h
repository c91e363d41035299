#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;

namespace kivorel {

// The stream of incoming deep links. The desktop starts the program with the
// link as an argument; a copy that finds another one running hands the link
// over a local socket in a folder only the same user can enter, and exits. Both
// ends check that the other is the same user. Links that arrive before anyone
// listens wait for the first subscriber.
class DeepLinks : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLinkBytes = 8192;

    static DeepLinks &instance();

    static QString scheme() { return QStringLiteral("kivorel"); }
    // A socket in the user's runtime folder, or in a private folder of our own;
    // empty when neither can be had.
    static QString defaultServerName();
    // The first argument that is a link of our scheme, or empty.
    static QString linkFromArguments(const QStringList &arguments);

    // A second copy: true when a running copy took the link.
    static bool forwardToRunning(const QString &link, const QString &serverName = defaultServerName(),
                                 int timeoutMs = 3000);
    // The first copy: listens for links of later copies. False when another copy
    // already listens (this one then runs without receiving links).
    bool listen(const QString &serverName = defaultServerName());
    void stopListening();

    // Hands one link to the subscriber, or keeps it until one subscribes.
    void deliver(const QString &link);
    // One subscriber at a time, for as long as owner lives; pending links are
    // handed over at once.
    void subscribe(QObject *owner, std::function<void(const QString &)> handler);
    void unsubscribe(QObject *owner);
    int pendingCount() const { return int(m_pending.size()); }

    // The payment page's return: "succesful" reports success; a link that says
    // the payment failed never counts, though "unsuccesful" contains the word.
    static bool reportsSuccessfulPayment(const QString &link);

    // What a checkout opened the payment page for. The page returns to
    // "kivorel://payment" with the same "action", "plan" and "userID": any other
    // link, which any local program could send, is no payment.
    struct PaymentReturn {
        QString action;
        QString plan;
        QString user;
        bool operator==(const PaymentReturn &) const = default;
    };
    void expectPaymentReturn(const PaymentReturn &expected);
    // The expected return this link answers, taken out (a return counts once);
    // nothing for any other link.
    std::optional<PaymentReturn> takePaymentReturn(const QString &link);
    void forgetPaymentReturnsForTests() { m_paymentReturns.clear(); }

private:
    using QObject::QObject;
    void onConnection();

    QLocalServer *m_server = nullptr;
    QPointer<QObject> m_owner;
    std::function<void(const QString &)> m_handler;
    QStringList m_pending;
    QList<PaymentReturn> m_paymentReturns;
};

} // namespace kivorel
