# Named routes: the route table and the navigator that carries routes out.
target_sources(kivorel_shell PRIVATE
  routes/route_table.h routes/route_table.cpp
  routes/navigator.h routes/navigator.cpp)
qt_target_qml_sources(kivorel_shell QML_FILES routes/qml/UndefinitedPage.qml routes/qml/RouteStackView.qml)
