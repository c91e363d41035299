find_package(Qt6 REQUIRED COMPONENTS DBus)
target_sources(kivorel_playback PRIVATE
  play/play_items.h play/play_items.cpp
  play/display_keeper.h play/display_keeper.cpp
  play/captions.h play/captions.cpp
  play/caption_tracker.h play/caption_tracker.cpp
  play/caption_loader.h play/caption_loader.cpp
  play/watch_report.h play/watch_report.cpp
  play/watch_reporter.h play/watch_reporter.cpp
  play/next_episode.h play/next_episode.cpp
  play/advert_hand_over.h play/advert_hand_over.cpp
  play/play_panels.h play/play_panels.cpp
  play/play_captions.h play/play_captions.cpp
  play/play_preferences.h play/play_preferences.cpp
  play/play_page_state.h play/play_page_state.cpp
  play/trailer_page_state.h play/trailer_page_state.cpp)
qt_target_qml_sources(kivorel_playback QML_FILES
  play/qml/PlayPageKit.qml
  play/qml/VideoTrailerPage.qml
  play/qml/PlayLoadingLayer.qml
  play/qml/CustomClosedCaption.qml
  play/qml/PlayerSidePanel.qml)
