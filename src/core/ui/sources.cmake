target_sources(kivorel_core PRIVATE ui/busy_overlay.h ui/busy_overlay.cpp ui/snack_mixin.h ui/snack_mixin.cpp
  ui/overlay_layer.h ui/overlay_layer.cpp ui/lottie_start.h ui/lottie_start.cpp ui/showing.h ui/showing.cpp)
qt_target_qml_sources(kivorel_core QML_FILES
  qml/BusyOverlayView.qml qml/SnackHost.qml qml/StyledText.qml qml/EvaIcon.qml
  qml/LoadingPlaceholder.qml qml/EmptyPlaceholder.qml qml/LoginPlaceholder.qml
  qml/RateWidget.qml qml/StatusRateWidget.qml qml/HoverEffect.qml qml/ActionIconButton.qml qml/DashedLine.qml
  qml/LottieView.qml qml/WindowStrip.qml)
# The application's own images and animations, under qrc:/assets/.
qt_add_resources(kivorel_core "kivorel_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/anims/loading.json"
    "${CMAKE_SOURCE_DIR}/assets/anims/empty.json"
    "${CMAKE_SOURCE_DIR}/assets/anims/login.json"
    "${CMAKE_SOURCE_DIR}/assets/image/arrow_left.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/appbar_11.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/more-square.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/left-arrow.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/receive-square.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/notif.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/premium_account.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/home-new.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/side_2.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/side_3.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/side_4.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/heart.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/user-list.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/cc.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/user-profile.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/qr-tv.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/user-square.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/mainLogoSmall.png"
    "${CMAKE_SOURCE_DIR}/assets/image/mainLogo-Cropped.png"
    "${CMAKE_SOURCE_DIR}/assets/image/imdb_details.svg"
)
target_sources(kivorel_core PRIVATE ui/cover_badge_controller.h ui/cover_badge_controller.cpp ui/hover_gate.h ui/hover_gate.cpp)
qt_target_qml_sources(kivorel_core QML_FILES
  ui/qml/CoverBadgeBase.qml ui/qml/GetCoverBadge.qml ui/qml/GetSeriesCoverBadge.qml ui/qml/GetSliderCoverBadge.qml)
target_sources(kivorel_core PRIVATE ui/code_entry.h ui/code_entry.cpp ui/masonry.h ui/masonry.cpp)
qt_target_qml_sources(kivorel_core QML_FILES
  ui/qml/KivorelTextFields.qml ui/qml/PinInput.qml ui/qml/VerifyCode.qml ui/qml/VerifyEmailCode.qml
  ui/qml/SegmentedToggle.qml ui/qml/PickSheet.qml ui/qml/FilterSwitch.qml
  ui/qml/FormDialog.qml ui/qml/FormCard.qml)
