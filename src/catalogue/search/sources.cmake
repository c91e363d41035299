target_sources(kivorel_catalogue PRIVATE
  search/search_filters.h search/search_filters.cpp
  search/search_options.h search/search_options.cpp
  search/search_page_controller.h search/search_page_controller.cpp)
qt_target_qml_sources(kivorel_catalogue QML_FILES
  search/qml/SearchPage.qml
  search/qml/SearchOptionsView.qml
  search/qml/SearchOptionsDialog.qml
  search/qml/SearchOptionsPage.qml)
qt_add_resources(kivorel_catalogue "kivorel_search_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/arrow_down_list.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/filters.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/dot.svg")
