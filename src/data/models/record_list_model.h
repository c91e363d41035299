#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QMetaProperty>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace kivorel {

// The untyped half of RecordListModel: roles and the fetch-more hooks of its owner.
class RecordListModelBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // `canFetch` says whether the owner has more rows; `fetch` asks it for them. The owner
    // adds what it fetched with append().
    void setFetcher(std::function<bool()> canFetch, std::function<void()> fetch);

    int count() const { return rowCount(); }
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    explicit RecordListModelBase(const QMetaObject &record, QObject *parent);
    const QMetaObject &m_record;

private:
    std::function<bool()> m_canFetch;
    std::function<void()> m_fetch;
};

// A list of gadget records for QML views. Each property of T is a role of the same name;
// rows change one by one (inserted, removed, changed), never by a reset, so a view keeps
// the delegates of the rows that stay.
template <class T>
class RecordListModel final : public RecordListModelBase {
public:
    explicit RecordListModel(QObject *parent = nullptr) : RecordListModelBase(T::staticMetaObject, parent) { }

    const std::vector<T> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int property = role - Qt::UserRole;
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || property < 0
            || property >= m_record.propertyCount() - m_record.propertyOffset())
            return {};
        return m_record.property(m_record.propertyOffset() + property).readOnGadget(&m_rows[std::size_t(index.row())]);
    }

    // A page more at the end.
    void append(std::vector<T> page)
    {
        if (page.empty())
            return;
        const int first = int(m_rows.size());
        beginInsertRows({}, first, first + int(page.size()) - 1);
        m_rows.insert(m_rows.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        endInsertRows();
        emit countChanged();
    }

    // One row at a place (0 puts it first).
    void insert(int at, T row)
    {
        at = std::clamp(at, 0, int(m_rows.size()));
        beginInsertRows({}, at, at);
        m_rows.insert(m_rows.begin() + at, std::move(row));
        endInsertRows();
        emit countChanged();
    }

    void replace(int at, T row)
    {
        if (at < 0 || at >= int(m_rows.size()))
            return;
        m_rows[std::size_t(at)] = std::move(row);
        emit dataChanged(index(at), index(at));
    }

    void remove(int at)
    {
        if (at < 0 || at >= int(m_rows.size()))
            return;
        beginRemoveRows({}, at, at);
        m_rows.erase(m_rows.begin() + at);
        endRemoveRows();
        emit countChanged();
    }

    // Every row out; rows removed, not a reset.
    void clear()
    {
        if (m_rows.empty())
            return;
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
        emit countChanged();
    }

private:
    std::vector<T> m_rows;
};

} // namespace kivorel
