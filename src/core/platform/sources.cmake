target_sources(kivorel_core PRIVATE
  platform/window_manager.h platform/window_manager.cpp
  platform/deep_links.h platform/deep_links.cpp)
