#pragma once

#include "account/tickets/chat_messages_model.h"
#include "account/tickets/tickets_providers.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::account {

// One ticket's conversation (the chat view of the tickets page and "/chat"): reads it
// when shown or when its ticket changes, and sends the user's answers.
class ChatController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ticketID READ ticketID WRITE setTicketID NOTIFY ticketIDChanged)
    Q_PROPERTY(QString userID READ userID WRITE setUserID NOTIFY userIDChanged)
    Q_PROPERTY(kivorel::account::ChatMessagesModel *messages READ messages CONSTANT)
public:
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    explicit ChatController(QObject *parent = nullptr);
    ~ChatController() override;

    QString ticketID() const { return m_ticketID; }
    void setTicketID(const QString &ticketID);
    QString userID() const { return m_userID; }
    void setUserID(const QString &userID);
    ChatMessagesModel *messages() { return &m_model; }

    // Starts showing (and reading) the conversation.
    Q_INVOKABLE void open();
    // The input bar's send button with the text as typed.
    Q_INVOKABLE void send(const QString &text);

    // The steps, awaitable for tests.
    QCoro::Task<void> readConversation(QString ticketID);
    QCoro::Task<void> handleChat(QString text);

signals:
    void ticketIDChanged();
    void userIDChanged();
    // A failed answer: the text goes back into the field.
    void restoreText(const QString &text);

private:
    void sync();
    std::shared_ptr<MessagesNotifier> notifier() const;

    QString m_ticketID;
    QString m_userID;
    bool m_opened = false;
    state::Watch<std::shared_ptr<MessagesNotifier>> m_watch;
    ChatMessagesModel m_model;
};

} // namespace kivorel::account
