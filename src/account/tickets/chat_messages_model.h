#pragma once

#include "data/repositories/tickets/message_notifier.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace kivorel::account {

// A ticket's conversation for a list drawn from the bottom: row 0 is the newest entry.
// Each row knows whose it is, whether a date header stands before it (the oldest entry,
// another day, or 15 minutes or more after the entry before) and where it stands in its
// run (entries of one author at most a minute apart). Rows change one by one.
class ChatMessagesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat page's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        EntryIdRole = Qt::UserRole,
        TextRole,
        OwnRole,
        ShowHeaderRole,
        HeaderTextRole,
        RunFirstRole, // the oldest of its run
        RunLastRole, // the newest of its run
        LinkRole, // the first http or https address of the text, if any
    };

    static constexpr qint64 kHeaderGapMs = 900000;
    static constexpr qint64 kRunGapMs = 60000;

    explicit ChatMessagesModel(QObject *parent = nullptr);

    int count() const { return int(m_entries.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Whose entries are drawn as the user's own.
    void setUserId(const QString &userId);
    // The zone the headers are written in (the local one unless set).
    void setTimeZone(const QTimeZone &zone);
    // Shows `entries` (newest first): new entries at the newest end are inserted, any
    // other change replaces the rows.
    void setEntries(const std::vector<ChatEntry> &entries);
    const std::vector<ChatEntry> &entries() const { return m_entries; }

    bool own(int row) const;
    bool showHeader(int row) const;
    bool runFirst(int row) const;
    bool runLast(int row) const;
    QString headerText(int row) const;

    // "<weekday> <day, two digits> <month> - HH:mm" in the Persian solar calendar.
    static QString dateHeaderText(const QDateTime &when);
    // The first http or https address of a text.
    static QString firstLink(const QString &text);

signals:
    void countChanged();

private:
    QDateTime timeOf(int row) const;
    bool sameRunAsOlder(int row) const;

    std::vector<ChatEntry> m_entries;
    QString m_userId;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};

} // namespace kivorel::account
