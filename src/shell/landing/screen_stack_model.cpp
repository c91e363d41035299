/*
 * Gives QML a list model of the screen stack and a bridge that changes it, both working on the
 * notifier behind screensProvider. A stack change, whoever makes it, fires the model's watch, and
 * sync() turns the difference into row signals. The model keeps its own copy in m_rows, so its
 * answers match the row signals sent so far.
 */
#include "shell/landing/screen_stack_model.h"

#include <QPointer>

namespace kivorel {

ScreenStackModel::ScreenStackModel(QObject *parent) : QAbstractListModel(parent)
{
    setContainer(state::ProviderContainer::instance());
}

void ScreenStackModel::setContainer(state::ProviderContainer &container)
{
    QPointer<ScreenStackModel> self(this);
    m_watch = container.watch(screensProvider, [self] {
        if (self)
            self->sync();
    });
    // Fills the rows at once instead of waiting for the next stack change.
    sync();
}

// Keeps the common start of both lists, then removes the old tail and inserts the new one. From
// ids 1, 2, 3 to 1, 2, 4, 5, keep is 2: row 2 is removed and rows 2 to 3 are inserted. Rows match
// by id alone, so a kept row also keeps its old url and arguments.
void ScreenStackModel::sync()
{
    const std::vector<Screen> &next = m_watch.state()->state();
    const int oldCount = int(m_rows.size());
    // Entries below the first difference stay as they are.
    std::size_t keep = 0;
    while (keep < m_rows.size() && keep < next.size() && m_rows[keep].id == next[keep].id)
        ++keep;
    const int oldTop = oldCount - 1;
    if (keep < m_rows.size()) {
        beginRemoveRows({}, int(keep), oldCount - 1);
        m_rows.erase(m_rows.begin() + qsizetype(keep), m_rows.end());
        endRemoveRows();
    }
    if (keep < next.size()) {
        beginInsertRows({}, int(keep), int(next.size()) - 1);
        m_rows.insert(m_rows.end(), next.begin() + qsizetype(keep), next.end());
        endInsertRows();
    }
    // A push from two rows to three leaves row 1 in place, but its isTop turns false.
    if (oldTop >= 0 && oldTop < int(m_rows.size()) - 1)
        emit dataChanged(index(oldTop), index(oldTop), {IsTopRole});
    // After a pop the uncovered row was not inserted anew, so its isTop must be announced here.
    if (!m_rows.empty())
        emit dataChanged(index(int(m_rows.size()) - 1), index(int(m_rows.size()) - 1), {IsTopRole});
    if (oldCount != int(m_rows.size()))
        emit countChanged();
}

int ScreenStackModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ScreenStackModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Screen &s = m_rows[std::size_t(index.row())];
    switch (role) {
    case ScreenIdRole:
        return QVariant::fromValue(s.id);
    case UrlRole:
        return s.url;
    case ArgumentsRole:
        return s.arguments;
    case IsTopRole:
        return index.row() == int(m_rows.size()) - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScreenStackModel::roleNames() const
{
    return {{ScreenIdRole, "screenId"}, {UrlRole, "url"}, {ArgumentsRole, "screenArgs"}, {IsTopRole, "isTop"}};
}

ScreensBridge::ScreensBridge(QObject *parent) : QObject(parent)
{
    QPointer<ScreensBridge> self(this);
    m_watch = state::ProviderContainer::instance().watch(screensProvider, [self] {
        if (self)
            emit self->countChanged();
    });
}

void ScreensBridge::open(const QString &routeName, const QVariantMap &arguments, bool clear)
{
    m_watch.state()->addScreen(ScreenSpec::route(routeName, arguments), clear);
}

void ScreensBridge::pop() { m_watch.state()->removeScreen(); }

void ScreensBridge::goHome() { m_watch.state()->clearAllAndGoToHome(); }

int ScreensBridge::count() const { return m_watch.state()->lenghtOfScreens(); }

} // namespace kivorel
