target_sources(kivorel_catalogue PRIVATE cards/poster_item.h cards/poster_item.cpp)
qt_target_qml_sources(kivorel_catalogue QML_FILES cards/qml/MiniItemsWidget.qml cards/qml/StatusMiniItemsWidget.qml
  cards/qml/PosterCardBody.qml)
