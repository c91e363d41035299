target_sources(kivorel_account PRIVATE
  seen/list_filters.h seen/list_filters.cpp
  seen/seen_list_controller.h seen/seen_list_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  seen/qml/FilterBar.qml seen/qml/SeenPage.qml)
# The seen and wishlist pages' icons, under qrc:/assets/image/.
qt_add_resources(kivorel_account "kivorel_seen_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/tabler-icon-eye.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/sort.svg")
