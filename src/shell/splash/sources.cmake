# The splash screen with its bootstrap and version gate, and the no-connection page.
target_sources(kivorel_shell PRIVATE
  splash/splash_controller.h splash/splash_controller.cpp)
qt_target_qml_sources(kivorel_shell QML_FILES
  splash/qml/SplashPage.qml
  splash/qml/NoInternetPage.qml)
qt_add_resources(kivorel_shell "kivorel_splash_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/anims/intro.json"
    "${CMAKE_SOURCE_DIR}/assets/anims/internet.json"
)
