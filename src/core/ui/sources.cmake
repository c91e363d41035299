target_sources(kivorel_core PRIVATE ui/busy_overlay.h ui/busy_overlay.cpp)
qt_target_qml_sources(kivorel_core QML_FILES qml/BusyOverlayView.qml)
