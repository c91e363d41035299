target_sources(kivorel_account PRIVATE
  dashboard/countdown.h dashboard/countdown.cpp
  dashboard/email_service.h dashboard/email_service.cpp
  dashboard/social_links.h dashboard/social_links.cpp
  dashboard/dashboard_controller.h dashboard/dashboard_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  dashboard/qml/DashboardPage.qml dashboard/qml/DashboardOptionCard.qml dashboard/qml/DashboardSocialRow.qml)
# The dashboard's pictures, under qrc:/assets/image/.
qt_add_resources(kivorel_account "kivorel_dashboard_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/dashboard_options_1.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/play_series.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/transactions.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/dashboard_plus_button.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/instagram.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/telegram.svg")
