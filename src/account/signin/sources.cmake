target_sources(kivorel_account PRIVATE
  signin/sign_in_providers.h
  signin/sign_in_up_controller.h signin/sign_in_up_controller.cpp
  signin/captcha_login_controller.h signin/captcha_login_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  signin/qml/SignInUpPage.qml signin/qml/CaptchaLoginDialog.qml signin/qml/GenderSelector.qml
  signin/qml/ArcSpinner.qml)
# The sign-in page's pictures, under qrc:/assets/image/.
qt_add_resources(kivorel_account "kivorel_signin_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/man.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/woman.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/new-lock.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/qr.svg")
