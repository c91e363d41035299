#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

// The route of one list's items page; the account library registers it.
inline const QString kWatchlistItemsRoute = QStringLiteral("WatchlistItemsPage");

// Pushes a list's items page onto the shell's screen stack by route name, never
// clearing it: the list cards of every page library open it so.
void openWatchlistItems(state::ProviderContainer &container, const QString &listId, const QString &title,
                        bool outsideSavedLists);

// QML face for the list cards.
class WatchlistCardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static WatchlistCardNavigation *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE void openItems(const QString &listId, const QString &title, bool outsideSavedLists);

private:
    using QObject::QObject;
};

} // namespace kivorel
