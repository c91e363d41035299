target_sources(kivorel_account PRIVATE
  easy_login/easy_login_controller.h easy_login/easy_login_controller.cpp
  easy_login/qr_code_view.h easy_login/qr_code_view.cpp)
qt_target_qml_sources(kivorel_account QML_FILES easy_login/qml/EasyLoginPage.qml)
target_link_libraries(kivorel_account PRIVATE PkgConfig::QRENCODE)
