target_sources(kivorel_playback PRIVATE store/database_helper.h store/database_helper.cpp)
