target_sources(kivorel_account PRIVATE
  recovery/forgot_password_result.h
  recovery/forget_password_service.h recovery/forget_password_service.cpp
  recovery/forgot_password_controller.h recovery/forgot_password_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES recovery/qml/ForgotPasswordPage.qml)
