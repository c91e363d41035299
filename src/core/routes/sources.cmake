# Named routes: the route table and the navigator that carries routes out.
target_sources(kivorel_core PRIVATE
  routes/route_table.h routes/route_table.cpp
  routes/navigator.h routes/navigator.cpp)
qt_target_qml_sources(kivorel_core QML_FILES routes/qml/UndefinitedPage.qml routes/qml/RouteStackView.qml)
# The table checks arguments that are records of the data layer.
target_link_libraries(kivorel_core PUBLIC kivorel_data)
