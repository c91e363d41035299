target_sources(kivorel_details PRIVATE
  title/title_page.h title/title_page.cpp
  title/title_actions.h title/title_actions.cpp
  title/details_page_controller.h title/details_page_controller.cpp)
qt_target_qml_sources(kivorel_details QML_FILES
  title/qml/DetailsPage.qml title/qml/DetailsHeader.qml title/qml/MenuBoxItem.qml title/qml/NoticeBox.qml
  title/qml/DirectionalityContainer.qml title/qml/ActionButton.qml title/qml/PosterWithTrailerButton.qml
  title/qml/CardRow.qml title/qml/InformationPage.qml title/qml/ChooserPanel.qml
  title/qml/SeasonChooser.qml title/qml/FaqPage.qml title/qml/ThumbsContainer.qml)
# The title page's pictures, under qrc:/assets/image/.
qt_add_resources(kivorel_details "kivorel_title_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/play-details.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_7.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/related-lists.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/related-lists-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/download-box.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/download-box-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/more-square-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/collection.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/collection-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/comments.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/comments-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/faq-square.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/faq-square-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/alert.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/detail-information.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/film-small.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_10.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_11.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_12.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_13.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_14.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_15.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_16.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_17.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_20.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_21.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_20-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_21-accent.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_23.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/single_28.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/open.svg")
