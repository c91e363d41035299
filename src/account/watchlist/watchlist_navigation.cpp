/*
 * Opens the list pages by adding a screen or handing over to the shared route helper, with a QML
 * singleton that forwards to the same functions on the global container.
 */
#include "account/watchlist/watchlist_navigation.h"

#include "core/state/screens.h"

#include <QQmlEngine>

namespace kivorel::account {

void WatchlistScreens::openItems(state::ProviderContainer &container, const QString &listId, const QString &title,
                                 bool outsideSavedLists)
{
    openWatchlistItems(container, listId, title, outsideSavedLists);
}

void WatchlistScreens::openEditor(state::ProviderContainer &container, const QString &listId, const QString &title,
                                  const QString &description, const QString &searchType)
{
    QVariantMap args{{QStringLiteral("searchType"), searchType}};
    // An existing list is sent by its id alone, and the title and description given are dropped;
    // only a new list carries them.
    if (!listId.isEmpty())
        args.insert(QStringLiteral("listID"), listId);
    else {
        args.insert(QStringLiteral("title"), title);
        args.insert(QStringLiteral("description"), description);
    }
    container.read(screensProvider)->addScreen(ScreenSpec::route(kEditPublicListRoute, args), false);
}

WatchlistNavigation *WatchlistNavigation::create(QQmlEngine *, QJSEngine *)
{
    auto *nav = new WatchlistNavigation;
    // The object has no parent, so the QML engine is made its owner and frees it.
    QQmlEngine::setObjectOwnership(nav, QQmlEngine::JavaScriptOwnership);
    return nav;
}

void WatchlistNavigation::openItems(const QString &listId, const QString &title, bool outsideSavedLists)
{
    WatchlistScreens::openItems(state::ProviderContainer::instance(), listId, title, outsideSavedLists);
}

} // namespace kivorel::account
