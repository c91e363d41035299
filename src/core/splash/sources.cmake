# The splash screen with its bootstrap and version gate, and the no-connection page.
target_sources(kivorel_core PRIVATE
  splash/splash_controller.h splash/splash_controller.cpp)
qt_target_qml_sources(kivorel_core QML_FILES
  splash/qml/SplashPage.qml
  splash/qml/NoInternetPage.qml)
target_link_libraries(kivorel_core PUBLIC kivorel_data)
qt_add_resources(kivorel_core "kivorel_splash_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/anims/intro.json"
    "${CMAKE_SOURCE_DIR}/assets/anims/internet.json"
)
