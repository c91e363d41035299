target_sources(kivorel_shell PRIVATE categories/categories_menu.h categories/categories_menu.cpp)
qt_target_qml_sources(kivorel_shell QML_FILES
  categories/qml/CategoriesMenu.qml categories/qml/CategoriesButton.qml)
