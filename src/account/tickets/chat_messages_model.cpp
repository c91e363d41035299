/*
 * Presents a conversation as list rows with the newest entry at row 0, so row + 1 is the next
 * older one. Sides, date headers and runs are not stored but worked out on request from a row and
 * its neighbours; a change of user, zone or entries therefore has to announce the rows it affects.
 * setEntries keeps the existing rows when entries were only added at the newest end and replaces
 * the whole list otherwise. A run is a stretch of entries by one author, close in time and with no
 * header between them.
 */
#include "account/tickets/chat_messages_model.h"

#include <QCalendar>
#include <QRegularExpression>

#include <algorithm>

namespace kivorel::account {

ChatMessagesModel::ChatMessagesModel(QObject *parent) : QAbstractListModel(parent) { }

int ChatMessagesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent asks for the children of a row, and there are none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QHash<int, QByteArray> ChatMessagesModel::roleNames() const
{
    return {{EntryIdRole, "entryId"},
            {TextRole, "text"},
            {OwnRole, "own"},
            {ShowHeaderRole, "showHeader"},
            {HeaderTextRole, "headerText"},
            {RunFirstRole, "runFirst"},
            {RunLastRole, "runLast"},
            {LinkRole, "link"}};
}

QVariant ChatMessagesModel::data(const QModelIndex &index, int role) const
{
    // The row helpers index the vector unchecked, so a bad row has to be turned away here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const ChatEntry &e = m_entries[std::size_t(row)];
    switch (role) {
    case EntryIdRole:
        return e.id;
    case TextRole:
        return e.text;
    case OwnRole:
        return own(row);
    case ShowHeaderRole:
        return showHeader(row);
    case HeaderTextRole:
        return showHeader(row) ? headerText(row) : QString();
    case RunFirstRole:
        return runFirst(row);
    case RunLastRole:
        return runLast(row);
    case LinkRole:
        return firstLink(e.text);
    default:
        return {};
    }
}

void ChatMessagesModel::setUserId(const QString &userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    // An empty list has no last row to name. Only OwnRole is announced, since headers and runs
    // compare entries with each other and not with the user.
    if (!m_entries.empty())
        emit dataChanged(index(0), index(count() - 1), {OwnRole});
}

void ChatMessagesModel::setTimeZone(const QTimeZone &zone)
{
    m_zone = zone;
    // Without a role list the signal covers all roles: another zone changes the clock text and may
    // move midnight, and with it headers and runs.
    if (!m_entries.empty())
        emit dataChanged(index(0), index(count() - 1));
}

void ChatMessagesModel::setEntries(const std::vector<ChatEntry> &entries)
{
    if (entries == m_entries)
        return;
    const std::size_t old = m_entries.size();
    // The old entries must equal the tail of the new list. With [b, a] held and [c, b, a] given,
    // old is 2, the last two match and one row is inserted at 0. An empty model passes too, as
    // there is nothing to compare.
    const bool grownAtNewest = entries.size() > old
                               && std::equal(m_entries.begin(), m_entries.end(), entries.end() - std::ptrdiff_t(old));
    if (grownAtNewest) {
        const int added = int(entries.size() - old);
        beginInsertRows({}, 0, added - 1);
        m_entries.insert(m_entries.begin(), entries.begin(), entries.begin() + added);
        endInsertRows();
        // The entry that was newest may have become part of a longer run.
        if (old > 0)
            emit dataChanged(index(added), index(added));
        emit countChanged();
        return;
    }
    // A shorter, reordered or different conversation is replaced whole, as one removal and one
    // insertion. Each is skipped when it has no rows, because a range from 0 to -1 is not valid.
    if (!m_entries.empty()) {
        beginRemoveRows({}, 0, count() - 1);
        m_entries.clear();
        endRemoveRows();
    }
    if (!entries.empty()) {
        beginInsertRows({}, 0, int(entries.size()) - 1);
        m_entries = entries;
        endInsertRows();
    }
    emit countChanged();
}

bool ChatMessagesModel::own(int row) const { return m_entries[std::size_t(row)].authorId == m_userId; }

// createdAt is an absolute time; m_zone decides which calendar day and clock time it falls on.
QDateTime ChatMessagesModel::timeOf(int row) const
{
    return QDateTime::fromMSecsSinceEpoch(m_entries[std::size_t(row)].createdAt, m_zone);
}

bool ChatMessagesModel::showHeader(int row) const
{
    if (row + 1 >= count())
        return true; // the oldest entry
    // The row below is the older one, so the gap is positive for entries in time order.
    const qint64 gap = m_entries[std::size_t(row)].createdAt - m_entries[std::size_t(row + 1)].createdAt;
    // Either condition is enough: 23:59 and 00:01 are two minutes apart, yet the new day gets its
    // header.
    return gap >= kHeaderGapMs || timeOf(row).date() != timeOf(row + 1).date();
}

// Testing the header first keeps a run from crossing one. The time limit is inclusive: a gap of
// exactly kRunGapMs still joins the two entries.
bool ChatMessagesModel::sameRunAsOlder(int row) const
{
    if (row + 1 >= count() || showHeader(row))
        return false;
    const ChatEntry &e = m_entries[std::size_t(row)];
    const ChatEntry &older = m_entries[std::size_t(row + 1)];
    return e.authorId == older.authorId && e.createdAt - older.createdAt <= kRunGapMs;
}

bool ChatMessagesModel::runFirst(int row) const { return !sameRunAsOlder(row); }

// A row ends its run when the newer neighbour, row - 1, does not continue it. With rows 0 and 1 by
// one author and row 2 by another, all close in time, row 1 is first, row 0 is last and row 2 is
// both.
bool ChatMessagesModel::runLast(int row) const { return row == 0 || !sameRunAsOlder(row - 1); }

QString ChatMessagesModel::headerText(int row) const { return dateHeaderText(timeOf(row)); }

QString ChatMessagesModel::dateHeaderText(const QDateTime &when)
{
    // Index 0 is Saturday: Qt's 6 gives (6 + 1) % 7 = 0, Sunday's 7 gives 1 and Friday's 5 gives
    // 6.
    static const char *const weekdays[] = {"شنبه", "یک شنبه", "دو شنبه", "سه شنبه", "چهار شنبه", "پنج شنبه", "جمعه"};
    static const char *const months[] = {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور",
                                         "مهر",     "آبان",     "آذر",   "دی",  "بهمن",  "اسفند"};
    const QDate date = when.date();
    // An invalid date yields no usable month; the clamp further down keeps the index within the
    // twelve names.
    const QCalendar::YearMonthDay ymd = QCalendar(QCalendar::System::Jalali).partsFromDate(date);
    // Qt counts Monday as 1 and Sunday as 7; the week here starts on Saturday.
    const int weekday = (date.dayOfWeek() + 1) % 7;
    // Pads to two digits, so 5 becomes "05"; the day, the hour and the minute all use it.
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QString::fromUtf8(weekdays[weekday]) + QLatin1Char(' ') + two(ymd.day) + QLatin1Char(' ')
           + QString::fromUtf8(months[std::clamp(ymd.month, 1, 12) - 1]) + QStringLiteral(" - ")
           + two(when.time().hour()) + QLatin1Char(':') + two(when.time().minute());
}

QString ChatMessagesModel::firstLink(const QString &text)
{
    // Static, so the pattern is built once. A match starts at an http or https scheme in either
    // letter case and runs up to the next white space; later links in the text are ignored.
    static const QRegularExpression link(QStringLiteral(R"((?:https?)://[^\s]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = link.match(text);
    return m.hasMatch() ? m.captured(0) : QString();
}

} // namespace kivorel::account
