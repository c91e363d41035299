target_sources(kivorel_account PRIVATE
  profile/profile_controller.h profile/profile_controller.cpp
  profile/password_change_controller.h profile/password_change_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  profile/qml/UserProfile.qml profile/qml/EditUserProfile.qml profile/qml/EditPass.qml
  profile/qml/ProfileTitleBar.qml profile/qml/PasswordFields.qml profile/qml/FadeIn.qml)
# The profile pages' pictures and animation, under qrc:/assets/.
qt_add_resources(kivorel_account "kivorel_profile_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/profile.png"
    "${CMAKE_SOURCE_DIR}/assets/image/profile_14.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/profile_15.svg"
    "${CMAKE_SOURCE_DIR}/assets/anims/changepassword.json")
