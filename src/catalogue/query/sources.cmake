target_sources(kivorel_catalogue PRIVATE
  query/listing_controller.h query/listing_controller.cpp
  query/query_page_controller.h query/query_page_controller.cpp
  genre/genre_page_controller.h genre/genre_page_controller.cpp
  archive/archive_page_controller.h archive/archive_page_controller.cpp
  casts/casts_page_controller.h casts/casts_page_controller.cpp
  actor/actor_page_controller.h actor/actor_page_controller.cpp
  bests/charts_notifier.h bests/charts_notifier.cpp
  bests/best_list_controller.h bests/best_list_controller.cpp)
qt_target_qml_sources(kivorel_catalogue QML_FILES
  query/qml/SheetButton.qml query/qml/EntranceMotion.qml query/qml/ListingResults.qml query/qml/ListingSheet.qml query/qml/QueryPage.qml
  genre/qml/GenrePage.qml
  archive/qml/ArchivePage.qml
  casts/qml/PersonCard.qml casts/qml/ChoiceRow.qml casts/qml/CastsPage.qml
  actor/qml/ActorPage.qml
  bests/qml/BestListPage.qml bests/qml/ChartRow.qml)
qt_add_resources(kivorel_catalogue "kivorel_lists_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/search_actor_1.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/sort.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_4.svg")
