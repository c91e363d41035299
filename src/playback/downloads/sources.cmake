target_sources(kivorel_playback PRIVATE
  downloads/download_manager.h downloads/download_manager.cpp
  downloads/download_task.h downloads/download_task.cpp
  downloads/file_names.h downloads/file_names.cpp
  downloads/folder_chooser.h
  downloads/dialog_folder_chooser.h downloads/dialog_folder_chooser.cpp
    downloads/downloads_screen.h downloads/downloads_screen.cpp)
qt_target_qml_sources(kivorel_playback QML_FILES
  downloads/qml/DownloadStatusWidget.qml
  downloads/qml/DownloadCard.qml
  downloads/qml/ConfirmDialog.qml)
qt_add_resources(kivorel_playback "kivorel_download_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/delete-download.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/pause-download.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/continue-download.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/retry-download.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/download_complete.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/video-square.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/download_sort.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/in-app-download-on.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/in-app-download-off.svg")
target_sources(kivorel_playback PRIVATE
  downloads/download_page.h downloads/download_page.cpp)
qt_target_qml_sources(kivorel_playback QML_FILES
  downloads/qml/DownloadPage.qml
  downloads/qml/MovieCard.qml
  downloads/qml/QualityNote.qml
  downloads/qml/EpisodeGroup.qml)
qt_add_resources(kivorel_playback "kivorel_download_box_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/import.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/microphone.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/minus.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/download-plus.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/information.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/open.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/download-square.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/episode-count.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/download-receive-square.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/musicsquare.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/volume-high.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/copy-link.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/pro-account.svg")
