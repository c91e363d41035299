target_sources(kivorel_core PRIVATE
  shell/shell_flags.h shell/shell_flags.cpp
  shell/shell_downloads.h
  shell/session.h shell/session.cpp
  shell/screen_stack_model.h shell/screen_stack_model.cpp
  shell/landing_controller.h shell/landing_controller.cpp)
qt_target_qml_sources(kivorel_core QML_FILES
  shell/qml/LandingPage.qml
  shell/qml/ScreenStackView.qml
  shell/qml/TopBar.qml
  shell/qml/SideBar.qml
  shell/qml/UserBox.qml
  shell/qml/StripButton.qml
  shell/qml/BarButton.qml)
