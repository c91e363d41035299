target_sources(kivorel_core PRIVATE shell/categories/categories_menu.h shell/categories/categories_menu.cpp)
target_link_libraries(kivorel_core PUBLIC nlohmann_json::nlohmann_json)
qt_target_qml_sources(kivorel_core QML_FILES
  shell/categories/qml/CategoriesMenu.qml shell/categories/qml/CategoriesButton.qml)
