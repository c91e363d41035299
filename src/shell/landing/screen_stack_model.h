#pragma once

#include "core/state/screens.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// The screen stack as a list model for the shell's stack view. Changes are
// applied as row inserts and removals, so the delegates of screens that stay
// (their page objects and all their state) are never rebuilt.
class ScreenStackModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ScreenIdRole = Qt::UserRole + 1, UrlRole, ArgumentsRole, IsTopRole };

    explicit ScreenStackModel(QObject *parent = nullptr);
    // Tests point it at their own container.
    void setContainer(state::ProviderContainer &container);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

signals:
    void countChanged();

private:
    void sync();

    state::Watch<std::shared_ptr<ScreensNotifier>> m_watch;
    std::vector<Screen> m_rows;
};

// The stack's operations for QML pages: `Screens.open(routeName, args)`.
class ScreensBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Screens)
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ScreensBridge(QObject *parent = nullptr);

    // Pushes the page registered as routeName, its arguments checked.
    Q_INVOKABLE void open(const QString &routeName, const QVariantMap &arguments = {}, bool clear = false);
    Q_INVOKABLE void pop();
    Q_INVOKABLE void goHome();
    int count() const;

signals:
    void countChanged();

private:
    state::Watch<std::shared_ptr<ScreensNotifier>> m_watch;
};

} // namespace kivorel
