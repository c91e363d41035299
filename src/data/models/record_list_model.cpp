/*
 * Derives the role names from the gadget's meta-object and passes a view's fetch-more calls on to
 * the hooks its owner set.
 */
#include "data/models/record_list_model.h"

namespace kivorel {

RecordListModelBase::RecordListModelBase(const QMetaObject &record, QObject *parent)
    : QAbstractListModel(parent), m_record(record)
{
}

void RecordListModelBase::setFetcher(std::function<bool()> canFetch, std::function<void()> fetch)
{
    m_canFetch = std::move(canFetch);
    m_fetch = std::move(fetch);
}

bool RecordListModelBase::canFetchMore(const QModelIndex &parent) const
{
    // Both hooks are tested before the call, since calling an empty std::function throws. A valid
    // parent is a row, and rows have no children.
    return !parent.isValid() && m_canFetch && m_fetch && m_canFetch();
}

void RecordListModelBase::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_fetch();
}

QHash<int, QByteArray> RecordListModelBase::roleNames() const
{
    QHash<int, QByteArray> roles;
    // Inherited properties are skipped, so the first own one is Qt::UserRole + 0; data() undoes
    // the same offset, and the two must change together.
    for (int i = m_record.propertyOffset(); i < m_record.propertyCount(); ++i)
        roles.insert(Qt::UserRole + i - m_record.propertyOffset(), m_record.property(i).name());
    return roles;
}

} // namespace kivorel
