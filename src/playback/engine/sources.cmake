target_sources(kivorel_playback PRIVATE
  engine/media_player.h engine/live_count.h
  engine/mpv_library.h engine/mpv_library.cpp
  engine/mpv_player.h engine/mpv_player.cpp
  engine/mpv_video_item.h engine/mpv_video_item.cpp)
find_package(Qt6 REQUIRED COMPONENTS OpenGL)
