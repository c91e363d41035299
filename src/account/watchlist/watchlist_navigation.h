#pragma once

#include "core/state/provider.h"
#include "data/cards/watchlist_card_navigation.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivorel::account {

using kivorel::kWatchlistItemsRoute;
inline const QString kEditPublicListRoute = QStringLiteral("/edit-public-watchlist");

// Pushes the list pages onto the shell's screen stack, never clearing it.
struct WatchlistScreens {
    static void openItems(state::ProviderContainer &container, const QString &listId, const QString &title,
                          bool outsideSavedLists);
    // No list id: a new list, with the dialog's title and description.
    static void openEditor(state::ProviderContainer &container, const QString &listId, const QString &title,
                           const QString &description, const QString &searchType);
};

// QML face for the list cards.
class WatchlistNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static WatchlistNavigation *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE void openItems(const QString &listId, const QString &title, bool outsideSavedLists);

private:
    using QObject::QObject;
};

} // namespace kivorel::account
