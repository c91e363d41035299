target_sources(kivorel_core PRIVATE
  app/error_hooks.h app/error_hooks.cpp app/throw_hook.cpp
  app/kivorel_application.h app/kivorel_application.cpp
  app/velmorin_app.h app/velmorin_app.cpp
  app/startup.h app/startup.cpp)
target_link_libraries(kivorel_core PUBLIC ${CMAKE_DL_LIBS})
qt_target_qml_sources(kivorel_core QML_FILES
  qml/RootWindow.qml qml/AppRoot.qml qml/PlainRoutePage.qml)
