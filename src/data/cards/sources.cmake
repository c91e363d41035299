# The poster cards and the season and episode tiles: every page library draws them.
target_sources(kivorel_data PRIVATE cards/poster_item.h cards/poster_item.cpp
  cards/watchlist_card_navigation.h cards/watchlist_card_navigation.cpp)
qt_target_qml_sources(kivorel_data QML_FILES cards/qml/MiniItemsWidget.qml cards/qml/StatusMiniItemsWidget.qml
  cards/qml/PosterCardBody.qml cards/qml/CardButtons.qml cards/qml/PlayerSeasonItem.qml cards/qml/EpisodeItem.qml
  cards/qml/WatchlistItemWidget.qml)
qt_add_resources(kivorel_data "kivorel_card_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/tabler-icon-eye.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/tabler-icon-eye-line.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/settings-arrow-left.svg")
