target_sources(kivorel_core PRIVATE util/debouncer.h util/formatting.h util/formatting.cpp util/spawn.h util/spawn.cpp
  util/bounded_json.h util/bounded_json.cpp)
target_link_libraries(kivorel_core PUBLIC nlohmann_json::nlohmann_json)
