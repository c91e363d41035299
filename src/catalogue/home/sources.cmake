target_sources(kivorel_catalogue PRIVATE
  home/home_rows.h home/home_rows.cpp
  home/home_controller.h home/home_controller.cpp
  home/notifications_controller.h home/notifications_controller.cpp)
qt_target_qml_sources(kivorel_catalogue QML_FILES
  home/qml/HomePage.qml home/qml/RowHeader.qml home/qml/HomeRowList.qml home/qml/HomeWidgetRow.qml
  home/qml/LandscapeCard.qml home/qml/KivorelUpdatedSeries.qml home/qml/HomeItemsWidget.qml
  home/qml/HomeItemsWidgetBuilder.qml home/qml/ImageSliderMobile.qml home/qml/SliderItemWidget.qml
  home/qml/SeenRow.qml
  home/qml/NotificationsPage.qml)
# The home page's pictures, under qrc:/assets/image/.
qt_add_resources(kivorel_catalogue "kivorel_home_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/home_5.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/notif_1.svg")
