target_sources(kivorel_shell PRIVATE
  landing/shell_flags.h landing/shell_flags.cpp
  landing/session.h landing/session.cpp
  landing/screen_stack_model.h landing/screen_stack_model.cpp
  landing/landing_controller.h landing/landing_controller.cpp
  landing/landing_deep_links.h landing/landing_deep_links.cpp
  landing/user_box_controller.h landing/user_box_controller.cpp)
qt_target_qml_sources(kivorel_shell QML_FILES
  landing/qml/LandingPage.qml
  landing/qml/ScreenStackView.qml
  landing/qml/TopBar.qml
  landing/qml/SideBar.qml
  landing/qml/UserBox.qml
  landing/qml/StripButton.qml
  landing/qml/BarButton.qml)
