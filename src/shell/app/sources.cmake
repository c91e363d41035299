# The root window and the start-up steps that load it.
target_sources(kivorel_shell PRIVATE app/startup.h app/startup.cpp)
qt_target_qml_sources(kivorel_shell QML_FILES app/qml/RootWindow.qml app/qml/AppRoot.qml)
