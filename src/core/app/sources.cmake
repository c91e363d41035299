target_sources(kivorel_core PRIVATE
  app/error_hooks.h app/error_hooks.cpp app/throw_hook.cpp
  app/kivorel_application.h app/kivorel_application.cpp
  app/velmorin_app.h app/velmorin_app.cpp)
qt_target_qml_sources(kivorel_core QML_FILES
  qml/PlainRoutePage.qml)
