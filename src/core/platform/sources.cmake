target_sources(kivorel_core PRIVATE
  platform/window_manager.h platform/window_manager.cpp
  platform/deep_links.h platform/deep_links.cpp)
target_link_libraries(kivorel_core PUBLIC Qt6::Network)
