#pragma once

#include "data/repositories/comments/comments_service.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace kivorel::details {

// The send-comment sheet: a new comment on the title (no reply id) or a reply. Its text,
// spoiler flag and message live from opening to closing; a new sheet starts empty.
class CommentComposer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a page's controller")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(QString replyID READ replyID NOTIFY changed)
    Q_PROPERTY(QString replyName READ replyName NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool spoiler READ spoiler NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
public:
    static QString checkFieldsText() { return QStringLiteral("فیلد های خواسته شده را مجدد بررسی نمایید"); }

    explicit CommentComposer(QObject *parent = nullptr) : QObject(parent) { }

    void setPostID(const QString &postID) { m_postID = postID; }
    // Opens a fresh sheet; an empty reply id writes on the title.
    void openFor(const QString &replyID, const QString &replyName);

    bool isOpen() const { return m_open; }
    QString replyID() const { return m_replyID; }
    QString replyName() const { return m_replyName; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool spoiler() const { return m_spoiler; }
    bool hasError() const { return m_error; }
    QString errorMessage() const { return m_message; }

    Q_INVOKABLE void toggleSpoiler();
    Q_INVOKABLE void close();
    // The send button.
    Q_INVOKABLE void send();
    QCoro::Task<void> runSend();

signals:
    void changed();

private:
    void fail(const QString &message);

    QString m_postID;
    bool m_open = false;
    QString m_replyID;
    QString m_replyName;
    QString m_text;
    bool m_spoiler = false;
    bool m_error = false;
    QString m_message;
};

} // namespace kivorel::details
