target_sources(kivorel_account PRIVATE
  watchlist/numbered_page.h watchlist/fresh_notifier.h
  watchlist/watchlist_navigation.h watchlist/watchlist_navigation.cpp
  watchlist/watchlist_page_controller.h watchlist/watchlist_page_controller.cpp
  watchlist/watchlist_items_controller.h watchlist/watchlist_items_controller.cpp
  watchlist/public_watchlist_controller.h watchlist/public_watchlist_controller.cpp
  watchlist/public_watchlist_dialog_controller.h watchlist/public_watchlist_dialog_controller.cpp
  watchlist/public_list_editor_controller.h watchlist/public_list_editor_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  watchlist/qml/MasonryGrid.qml watchlist/qml/Entrance.qml watchlist/qml/NumberBar.qml watchlist/qml/PosterCell.qml
  watchlist/qml/PaneHeading.qml watchlist/qml/WatchlistPage.qml
  watchlist/qml/WatchlistItemsPage.qml watchlist/qml/PublicWatchlistPage.qml watchlist/qml/PublicWatchlistDialog.qml
  watchlist/qml/EditPublicWatchlistItemsPage.qml)
