target_sources(kivorel_playback PRIVATE
  player/player_flags.h player/player_flags.cpp
  player/player_format.h player/player_format.cpp
  player/controls_overlay_state.h player/controls_overlay_state.cpp
  player/seek_bar_state.h player/seek_bar_state.cpp
  player/player_keyboard.h player/player_keyboard.cpp
  player/cursor_hider.h player/cursor_hider.cpp
  player/window_mouse_moves.h player/window_mouse_moves.cpp
  player/media_choice.h player/media_choice.cpp)
qt_target_qml_sources(kivorel_playback QML_FILES
  player/qml/ControlsOverlay.qml
  player/qml/OverlayTopBar.qml
  player/qml/OverlayBottomBar.qml
  player/qml/OverlayIconButton.qml
  player/qml/OverlayGlyph.qml
  player/qml/MaterialSeekBar.qml
  player/qml/LabeledSlider.qml)
# The player settings panels (the account's and the in-player one) and the pre-roll advert.
target_sources(kivorel_playback PRIVATE
  player/player_settings_panels.h player/player_settings_panels.cpp
  player/ads_overlay_state.h player/ads_overlay_state.cpp)
qt_target_qml_sources(kivorel_playback QML_FILES
  player/qml/PlaySettings.qml
  player/qml/PlaySettingsPage.qml
  player/qml/SettingsPills.qml
  player/qml/SettingsSwatches.qml
  player/qml/SettingsRow.qml
  player/qml/SettingsPanelHeader.qml
  player/qml/CaptionSizeStrip.qml
  player/qml/AdsOverlay.qml)
