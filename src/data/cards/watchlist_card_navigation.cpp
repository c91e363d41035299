/*
 * Turns a list's id, title and flag into named route arguments and pushes that screen through the
 * container's screens provider. The QML singleton keeps no state: it forwards to the free function
 * with the shared container instance.
 */
#include "data/cards/watchlist_card_navigation.h"

#include "core/state/screens.h"

#include <QQmlEngine>

namespace kivorel {

void openWatchlistItems(state::ProviderContainer &container, const QString &listId, const QString &title,
                        bool outsideSavedLists)
{
    container.read(screensProvider)
        ->addScreen(ScreenSpec::route(kWatchlistItemsRoute, {{QStringLiteral("listId"), listId},
                                                             {QStringLiteral("title"), title},
                                                             {QStringLiteral("outsideSavedLists"), outsideSavedLists}}),
                    false);
}

WatchlistCardNavigation *WatchlistCardNavigation::create(QQmlEngine *, QJSEngine *)
{
    auto *nav = new WatchlistCardNavigation;
    // The object has no parent, so its ownership is handed explicitly to the engine's garbage
    // collector.
    QQmlEngine::setObjectOwnership(nav, QQmlEngine::JavaScriptOwnership);
    return nav;
}

void WatchlistCardNavigation::openItems(const QString &listId, const QString &title, bool outsideSavedLists)
{
    openWatchlistItems(state::ProviderContainer::instance(), listId, title, outsideSavedLists);
}

} // namespace kivorel
