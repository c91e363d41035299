target_sources(kivorel_playback PRIVATE
  downloads/download_manager.h downloads/download_manager.cpp)
