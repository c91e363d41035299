target_sources(kivorel_details PRIVATE seasons/seasons_controller.h seasons/seasons_controller.cpp)
qt_target_qml_sources(kivorel_details QML_FILES
  seasons/qml/SeasonsPage.qml seasons/qml/EpisodesPage.qml seasons/qml/SeasonsBackdrop.qml
  seasons/qml/SeasonsTopBar.qml seasons/qml/SeasonsGrid.qml seasons/qml/SeasonItem.qml
  seasons/qml/EpisodeTile.qml seasons/qml/TileFrame.qml)
