#pragma once

#include "data/models/kivorel_notifications_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/notifications/notifications_provider.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kivorel::catalogue {

// One notification card.
struct NotificationCard {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(bool read MEMBER read)
public:
    QString id;
    QString title;
    QString date;
    QString content;
    bool read = false; // "seen" true; absent shows as unread
    std::optional<bool> seen; // as the service sent it

    static NotificationCard from(const notifications::Items &item);
    friend bool operator==(const NotificationCard &, const NotificationCard &) = default;
};

// The notifications page: the user's messages, a click marking an unread one read.
class NotificationsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(QAbstractItemModel *items READ items CONSTANT)

public:
    static QString unknownErrorText() { return QStringLiteral("خطای ناشناخته از سرور"); }

    explicit NotificationsController(QObject *parent = nullptr);
    ~NotificationsController() override;

    bool loading() const;
    bool failed() const;
    bool ready() const;
    QAbstractItemModel *items() const { return m_items; }

    // A click on a card: only an entry whose "seen" is false sends anything.
    Q_INVOKABLE void click(int index);
    QCoro::Task<void> markRead(QString id);

signals:
    void stateChanged();

private:
    void update();

    state::Watch<state::AsyncValue<KivorelNotificationsModel>> m_watch;
    RecordListModel<NotificationCard> *m_items;
};

} // namespace kivorel::catalogue
